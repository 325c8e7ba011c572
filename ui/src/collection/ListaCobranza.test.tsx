import { fireEvent, render, screen } from '@testing-library/react';
import type { ClienteResumen } from '../clients/api/tipos';
import { AVISO_CLIENTES_INCOMPLETOS, LIMITE_CLIENTES } from '../clients/api/lecturas';
import { ListaCobranza } from './ListaCobranza';

const clientes = (n: number) =>
  Array.from({ length: n }, (_, i) => ({
    id: i + 1,
    nombre: `Cliente ${String(i + 1).padStart(5, '0')}`,
    estado_credito: 'Activo',
    saldo_actual: 100,
    proxima_fecha: null,
    clasificacion_id: null,
    telefono: null,
    frecuencia_pago: 'semanal',
    fecha_inicio_credito: '2026-01-01',
    monto_inicial: 1000,
    cobros_pausados_hasta: null,
  })) as unknown as ClienteResumen[];

function montar(lista: ClienteResumen[], busqueda: string, alElegir = vi.fn()) {
  render(
    <ListaCobranza
      empresa="e1"
      clientes={lista}
      cargando={false}
      error={null}
      semana={new Map()}
      busqueda={busqueda}
      alBuscar={() => {}}
      elegido={null}
      alElegir={alElegir}
      alAbrirExpediente={() => {}}
    />,
  );
  return alElegir;
}

describe('lista de cobranza cortada', () => {
  // jsdom has no layout.
  beforeAll(() => {
    Element.prototype.scrollIntoView = () => {};
  });

  it('avisa que la lista está incompleta y abre un folio que quedó fuera', () => {
    const alElegir = montar(clientes(LIMITE_CLIENTES), String(LIMITE_CLIENTES + 12));
    expect(screen.getByRole('note')).toHaveTextContent(AVISO_CLIENTES_INCOMPLETOS);
    expect(screen.getByText('No encontramos clientes.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: `Abrir el folio ${LIMITE_CLIENTES + 12}` }));
    expect(alElegir).toHaveBeenCalledWith(LIMITE_CLIENTES + 12);
  });

  it.each([
    ['una lista completa', 10, '9999'],
    ['una búsqueda por nombre', LIMITE_CLIENTES, 'Zacarías'],
  ])('no ofrece abrir un folio con %s', (_caso, cuantos, busqueda) => {
    montar(clientes(cuantos), busqueda);
    expect(screen.getByText('No encontramos clientes.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Abrir el folio/ })).toBeNull();
    if (cuantos < LIMITE_CLIENTES) expect(screen.queryByRole('note')).toBeNull();
  });
});
