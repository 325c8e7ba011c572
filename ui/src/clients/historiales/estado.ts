// The screen's filters, range, view and chosen client, kept per business in memory for the life
// of the interface, so leaving and coming back restores them.
import { nucleo } from '../../common/nucleo';

export interface EstadoHistoriales {
  busqueda: string;
  estado: string;
  clasificacionId: number | null;
  inicio: string;
  fin: string;
  clienteId: number | null;
  exportarTodos: boolean;
  mesesPreset: number | null;
  vistaTodos: boolean;
}

const recordados = new Map<string, EstadoHistoriales>();

// What another screen may ask for when it opens this one (the dashboard's bureau figure asks
// for the clients in the bureau): it wins over what was remembered.
export interface PedidoHistoriales {
  estado?: string;
}

const ESTADOS = ['Activo', 'Buro', 'Liquidado', 'Todos'];

export function estadoInicial(empresa: string, hoy: string, diaCobro: number, pedido?: PedidoHistoriales | null): EstadoHistoriales {
  const base = recordado(empresa, hoy, diaCobro);
  if (pedido?.estado && ESTADOS.includes(pedido.estado)) return { ...base, estado: pedido.estado };
  return base;
}

function recordado(empresa: string, hoy: string, diaCobro: number): EstadoHistoriales {
  const previo = recordados.get(empresa);
  if (previo) {
    // A remembered quick period is counted again from today.
    if (previo.mesesPreset == null) return previo;
    const r = nucleo.rangoDeMeses(hoy, diaCobro, previo.mesesPreset);
    return { ...previo, inicio: r.inicio, fin: r.fin };
  }
  const r = nucleo.rangoDeMeses(hoy, diaCobro, 3);
  return {
    busqueda: '',
    estado: 'Activo',
    clasificacionId: null,
    inicio: r.inicio,
    fin: r.fin,
    clienteId: null,
    exportarTodos: false,
    mesesPreset: 3,
    vistaTodos: false,
  };
}

export function recordar(empresa: string, estado: EstadoHistoriales) {
  recordados.set(empresa, estado);
}

export const rangoValido = (e: Pick<EstadoHistoriales, 'inicio' | 'fin'>) => !!e.inicio && !!e.fin && e.inicio <= e.fin;
