// One dialog for the simple operations on a client (adjustment, conditions, pause, settlement,
// settlement with discount, bureau, deletion): title, description, the operation's fields, the
// error line, "Cancelar" and the operation's button. Texts, checks and notices are the core's.
import { useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { claves, recargasDeCliente, type ClaveDeVista } from '../../common/datos/claves';
import { llamar } from '../../common/datos/llamar';
import { PieDeOperacion } from '../../common/datos/PieDeOperacion';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { hoyLocal } from '../../common/fechas';
import { Campo } from '../../common/ui/Campo';
import { Dialogo } from '../../common/ui/Dialogo';
import { clienteNube } from '../../session/nube';
import type { Membresia } from '../../session/tipos';
import type { ClienteConCreditos } from '../api/tipos';
import { AreaTexto, Selector } from '../formularios/piezas';
import { reglas, valorDe, type ClaveOperacion } from '../reglas';

export type OperacionSimple = Exclude<ClaveOperacion, 'nuevo-credito' | 'refinanciar'>;

interface Props {
  clave: OperacionSimple;
  expediente: ClienteConCreditos;
  miembro: Membresia;
  alCerrar(): void;
}

const MENSAJES: Record<OperacionSimple, string> = {
  ajuste: 'No se pudo ajustar el saldo.',
  condiciones: 'No se pudieron cambiar las condiciones.',
  pausa: 'No se pudieron pausar los cobros.',
  liquidar: 'No se pudo liquidar.',
  descuento: 'No se pudo liquidar con descuento.',
  buro: 'No se pudo mandar a buró.',
  eliminar: 'No se pudo eliminar el cliente.',
};

export function DialogoOperacion({ clave, expediente, miembro, alCerrar }: Props) {
  const { cliente } = expediente;
  const empresa = miembro.empresa.id;
  const ejecutor = useEjecutorOperacion();
  const cache = useQueryClient();
  const navegar = useNavigate();
  const textos = reglas.textosDeOperacion(clave, cliente.nombre, cliente.estadoCredito, cliente.saldoActual);
  const [error, setError] = useState<string | null>(null);
  const [direccion, setDireccion] = useState('Disminuir');
  const [importe, setImporte] = useState('');
  const [categoria, setCategoria] = useState('Corrección');
  const [motivo, setMotivo] = useState('');
  const [frecuencia, setFrecuencia] = useState(cliente.frecuenciaPago || 'Semanal');
  const [minimo, setMinimo] = useState(cliente.pagoMinimo > 0 ? String(cliente.pagoMinimo) : '');
  const [plazo, setPlazo] = useState('');
  const [hasta, setHasta] = useState(() => reglas.sumarDias(hoyLocal(), 7));
  const bloqueado = ejecutor.bloqueado;

  // Money operations also change the cash box, the shift and the reports.
  const dinero: ClaveDeVista[] = [claves.dashboard(empresa), claves.turno(empresa), claves.caja(empresa), claves.finanzas(empresa), claves.informes(empresa)];
  const recargar = [...recargasDeCliente(empresa, cliente.id), ...(clave === 'condiciones' || clave === 'pausa' ? [] : dinero)];

  // The procedure's parameters, or a refusal shown in the dialog.
  function parametros(): Record<string, unknown> | null {
    const lectura =
      clave === 'ajuste'
        ? reglas.leerAjuste(direccion, importe, motivo)
        : clave === 'condiciones'
          ? reglas.leerCondiciones(frecuencia, minimo, plazo)
          : clave === 'pausa'
            ? reglas.leerPausa(hasta, motivo, hoyLocal())
            : clave === 'descuento'
              ? reglas.leerDescuento(cliente.saldoActual, importe, motivo)
              : { error: null, valor: {} };
    if (lectura.error) {
      setError(lectura.error);
      return null;
    }
    return valorDe(lectura);
  }

  function llamada(p: Record<string, unknown>) {
    const base = { p_empresa: empresa, p_cliente: cliente.id };
    return (s: string): Promise<unknown> => {
      const comun = { ...base, p_solicitud: s };
      switch (clave) {
        case 'ajuste':
          return llamar('clientes_ajustar_saldo', { ...comun, p_importe: p.p_importe as number, p_motivo: p.p_motivo as string, p_categoria: categoria });
        case 'condiciones':
          return llamar('clientes_cambiar_condiciones', {
            ...comun,
            p_frecuencia: p.p_frecuencia as string,
            p_pago_minimo: p.p_pago_minimo as number,
            p_plazo: p.p_plazo as number,
          });
        case 'pausa':
          return llamar('clientes_pausar_cobros', { ...comun, p_hasta: p.p_hasta as string, p_motivo: p.p_motivo as string });
        case 'liquidar':
          return llamar('clientes_liquidar', comun);
        case 'descuento':
          return llamar('clientes_liquidar_con_descuento', { ...comun, p_pago: p.p_pago as number, p_motivo: (p.p_motivo as string | null) ?? null });
        case 'buro':
          return llamar('clientes_mandar_a_buro', comun);
        case 'eliminar':
          return llamar('clientes_eliminar', comun);
      }
    };
  }

  async function enviar() {
    setError(null);
    const p = parametros();
    if (!p) return;
    if (clave === 'eliminar') return eliminar(p);
    const r = await ejecutor.ejecutar(llamada(p), {
      mensaje: MENSAJES[clave],
      recargar,
      exito: (x) => reglas.avisoDeOperacion(clave, cliente.nombre, clave === 'pausa' ? p : x),
    });
    if (r !== undefined) alCerrar();
  }

  // Deleting: the photos go from storage, the file from the cache, then back to the list.
  async function eliminar(p: Record<string, unknown>) {
    const r = (await ejecutor.ejecutar(llamada(p), { mensaje: MENSAJES.eliminar })) as { fotos?: unknown } | undefined;
    if (r === undefined) return;
    const fotos = (Array.isArray(r?.fotos) ? r.fotos : []).filter((f): f is string => typeof f === 'string' && f.length > 0);
    if (fotos.length) await clienteNube().storage.from('documentos').remove(fotos).catch(() => undefined);
    cache.removeQueries({ queryKey: claves.expediente(empresa, cliente.id) });
    await cache.invalidateQueries({ queryKey: claves.clientes(empresa) });
    for (const v of recargar.slice(2)) void cache.invalidateQueries({ queryKey: v });
    toast.success(reglas.avisoDeOperacion('eliminar', cliente.nombre, r));
    alCerrar();
    navegar('/clientes');
  }

  const linea =
    clave === 'ajuste'
      ? reglas.lineaAjuste(cliente.saldoActual, direccion, importe)
      : clave === 'descuento'
        ? reglas.lineaDescuento(cliente.saldoActual, importe)
        : null;

  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo={textos.titulo} descripcion={textos.descripcion || undefined} bloqueado={ejecutor.enviando}>
      <div className="flex flex-col gap-3">
        {clave === 'ajuste' && (
          <>
            <div role="radiogroup" aria-label="Dirección del ajuste" className="grid grid-cols-2 gap-1 rounded-control bg-superficie-2 p-1">
              {['Disminuir', 'Aumentar'].map((d) => (
                <button
                  key={d}
                  type="button"
                  role="radio"
                  aria-checked={direccion === d}
                  disabled={bloqueado}
                  onClick={() => setDireccion(d)}
                  className="h-8 rounded-[5px] text-sm font-medium text-texto-2 aria-checked:bg-superficie aria-checked:text-texto aria-checked:shadow-sm"
                >
                  {d}
                </button>
              ))}
            </div>
            <Campo etiqueta="Importe ($)" inputMode="decimal" required autoComplete="off" value={importe} disabled={bloqueado} onChange={(e) => setImporte(e.target.value)} />
            <Selector etiqueta="Categoría" opciones={reglas.categoriasAjuste} value={categoria} disabled={bloqueado} onChange={(e) => setCategoria(e.target.value)} />
            <AreaTexto etiqueta="Motivo" required value={motivo} disabled={bloqueado} onChange={(e) => setMotivo(e.target.value)} />
          </>
        )}
        {clave === 'condiciones' && (
          <>
            <Selector etiqueta="Frecuencia de pago" opciones={reglas.frecuenciasPago} value={frecuencia} disabled={bloqueado} onChange={(e) => setFrecuencia(e.target.value)} />
            <Campo etiqueta="Pago mínimo ($)" inputMode="decimal" autoComplete="off" value={minimo} disabled={bloqueado} onChange={(e) => setMinimo(e.target.value)} />
            <Campo
              etiqueta="Plazo objetivo (periodos)"
              inputMode="numeric"
              required
              autoComplete="off"
              ayuda="Número de periodos para liquidar."
              value={plazo}
              disabled={bloqueado}
              onChange={(e) => setPlazo(reglas.soloDigitos(e.target.value))}
            />
          </>
        )}
        {clave === 'pausa' && (
          <>
            <Campo etiqueta="Pausar hasta" type="date" required value={hasta} min={hoyLocal()} disabled={bloqueado} onChange={(e) => setHasta(e.target.value)} />
            <AreaTexto etiqueta="Motivo" required rows={2} value={motivo} disabled={bloqueado} onChange={(e) => setMotivo(e.target.value)} />
          </>
        )}
        {clave === 'descuento' && (
          <>
            <Campo etiqueta="¿Cuánto paga realmente? ($)" inputMode="decimal" required autoComplete="off" value={importe} disabled={bloqueado} onChange={(e) => setImporte(e.target.value)} />
            <Campo etiqueta="Motivo" placeholder="Liquidación negociada" autoComplete="off" value={motivo} disabled={bloqueado} onChange={(e) => setMotivo(e.target.value)} />
          </>
        )}
        {linea && <p className="rounded-control bg-superficie-2 px-3 py-2 text-sm cifras">{linea}</p>}
      </div>
      <PieDeOperacion
        ejecutor={ejecutor}
        error={error}
        texto={textos.boton}
        variante={textos.peligro ? 'peligro' : 'principal'}
        alEnviar={() => void enviar()}
        alReleer={alCerrar}
        cancelar={{ texto: 'Cancelar', alPulsar: alCerrar }}
      />
    </Dialogo>
  );
}
