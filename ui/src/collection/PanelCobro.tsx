// The right side of /cobranza/:id: the client's balance, the two registration buttons with the
// note that explains them, the credit operations, the delivery payments of this period and
// the grid of the latest collection dates.
import { ArrowLeft, CloudUpload, FolderOpen, Sparkles } from 'lucide-react';
import { useMemo, useState } from 'react';
import { Link } from 'react-router';
import { DialogoAnalisisCliente } from '../clients/analisis';
import { DialogoMovimiento } from '../clients/historial/DialogoMovimiento';
import { DialogoNuevoCredito } from '../clients/operaciones/DialogoNuevoCredito';
import { DialogoOperacion, type OperacionSimple } from '../clients/operaciones/DialogoOperacion';
import { nucleo } from '../common/nucleo';
import { Boton } from '../common/ui/Boton';
import { CargandoCentrado } from '../common/ui/Girador';
import { useExpediente } from '../clients/api/consultas';
import { useCola } from '../offline/cola';
import type { Expediente } from '../clients/api/tipos';
import { tienePermiso } from '../session/membresias';
import type { Membresia } from '../session/tipos';
import { hoyDeEmpresa } from '../common/fechas';
import type { CeldaMovimiento } from '../common/nucleo';

export type TipoCobro = 'Pago' | 'Falta';

interface Props {
  miembro: Membresia;
  id: number;
  alRegistrar(tipo: TipoCobro, expediente: Expediente): void;
  alPagoAnterior(fecha: string, expediente: Expediente): void;
  alAbrirExpediente(): void;
}

const ETIQUETA_ESTADO: Record<string, string> = { Activo: 'Activo', Liquidado: 'Liquidado', Buro: 'En buró' };

export function PanelCobro(props: Props) {
  const consulta = useExpediente(props.miembro.empresa.id, props.id);
  if (consulta.isPending) return <CargandoCentrado etiqueta="Cargando cliente" />;
  // A file already read stays on screen when reading it again fails: without the service the
  // cashier still captures on this PC from the balance last seen.
  if (!consulta.data)
    return (
      <p role="alert" className="m-auto p-6 text-sm text-peligro">
        {consulta.error?.message || 'No se pudo cargar el cliente.'}
      </p>
    );
  return <Contenido {...props} expediente={consulta.data} />;
}

function Contenido({ miembro, expediente, alRegistrar, alPagoAnterior, alAbrirExpediente }: Props & { expediente: Expediente }) {
  const empresa = miembro.empresa;
  // The operation dialog or the record open from this panel (the client file's own dialogs).
  const [operacion, setOperacion] = useState<string | null>(null);
  const [movimiento, setMovimiento] = useState<number | null>(null);
  const [analizar, setAnalizar] = useState(false);
  const cliente = expediente.cliente;
  const hoy = hoyDeEmpresa(empresa);
  const puede = tienePermiso(miembro, 'cobranza_registrar');
  // The rules over the whole file run once per file read, not on every dialog opened.
  const { celdas, abonos } = useMemo(
    () => ({
      celdas: nucleo.ultimosMovimientos(expediente.cliente, expediente.pagos, hoy, empresa.diaCobro, empresa.periodo),
      abonos: nucleo.abonosDeEntrega(expediente.pagos, hoy, empresa.periodo),
    }),
    [expediente, hoy, empresa.diaCobro, empresa.periodo],
  );
  const motivo = (tipo: TipoCobro) => nucleo.motivoNoDisponible(cliente, hoy, tipo, empresa.diaCobro, empresa.periodo);
  const pagoLibre = puede && !motivo('Pago');
  const faltaLibre = puede && !motivo('Falta');
  const nota = nucleo.notaBotonesCobro(cliente, hoy, empresa.diaCobro, empresa.periodo, puede);
  // The queue's entries as the rules take them (`choque` is absent rather than null here).
  const cola = useCola(empresa.id, miembro.usuario) as unknown as Parameters<typeof nucleo.notaCapturasPorSubir>[0];
  const porSubir = useMemo(() => nucleo.notaCapturasPorSubir(cola, cliente.id), [cola, cliente.id]);
  const operaciones = nucleo.botonesOperacionCobro(cliente.estadoCredito, miembro.rol === 'administrador', miembro.permisos);
  const cerrar = () => setOperacion(null);

  return (
    <div className="mx-auto flex w-full max-w-3xl flex-col gap-4 p-4 md:p-6">
      <Link to="/cobranza" className="inline-flex items-center gap-1 text-sm text-acento hover:underline md:hidden">
        <ArrowLeft className="size-4" aria-hidden /> Volver a la lista
      </Link>
      <header className="flex flex-wrap items-start gap-3">
        <div className="min-w-0 basis-full sm:basis-0 sm:flex-1">
          <h2 className="text-xl font-semibold break-words">{cliente.nombre}</h2>
          <div className="mt-2 flex flex-wrap gap-1.5 text-xs">
            <Chip tono={cliente.estadoCredito === 'Buro' ? 'peligro' : cliente.estadoCredito === 'Liquidado' ? 'info' : 'exito'}>
              {ETIQUETA_ESTADO[cliente.estadoCredito] ?? cliente.estadoCredito}
            </Chip>
            <Chip>Folio {cliente.id}</Chip>
            <Chip>{cliente.frecuenciaPago}</Chip>
            <Chip>Mín. {nucleo.formatoMoneda(cliente.pagoMinimo)}</Chip>
          </div>
        </div>
        <div className="flex flex-wrap gap-2">
          <Boton variante="secundario" icono={<FolderOpen className="size-4" aria-hidden />} onClick={alAbrirExpediente}>
            Expediente
          </Boton>
          <Boton variante="secundario" icono={<Sparkles className="size-4" aria-hidden />} onClick={() => setAnalizar(true)}>
            Analizar cliente
          </Boton>
        </div>
      </header>

      <section className="rounded-tarjeta border border-borde bg-superficie p-4">
        <div className="text-sm text-texto-2">{cliente.estadoCredito === 'Buro' ? 'Deuda en buró' : 'Saldo actual'}</div>
        <div className="cifras text-3xl font-semibold" data-testid="saldo-panel">
          {nucleo.formatoMoneda(cliente.saldoActual)}
        </div>
        {cliente.estadoCredito === 'Activo' && cliente.proximaFecha && (
          <div className="mt-1 text-sm text-texto-2 cifras">Cobro: {nucleo.fechaCorta(cliente.proximaFecha)}</div>
        )}
        <div className="mt-4 grid grid-cols-2 gap-2">
          {/* An unavailable type looks plainly off (grey), not a faded colour a cashier reads as ready. */}
          <Boton data-registro variante={pagoLibre ? 'principal' : 'secundario'} disabled={!pagoLibre} onClick={() => alRegistrar('Pago', expediente)} aria-keyshortcuts="Enter">
            Registrar pago
          </Boton>
          <Boton data-registro variante={faltaLibre ? 'peligro' : 'secundario'} disabled={!faltaLibre} onClick={() => alRegistrar('Falta', expediente)}>
            Registrar falta
          </Boton>
        </div>
        {nota && <p className="mt-2 text-sm text-texto-2" data-testid="nota-botones">{nota}</p>}
        {porSubir && (
          <p className="mt-2 flex items-start gap-2 rounded-control border border-info/30 bg-info/10 px-3 py-2 text-sm" data-testid="por-subir">
            <CloudUpload className="mt-0.5 size-4 shrink-0" aria-hidden />
            <span>{porSubir}</span>
          </p>
        )}
        {operaciones.length > 0 && (
          <div role="group" className="mt-3 flex flex-wrap gap-2" aria-label="Operaciones del crédito">
            {operaciones.map((o) => (
              <Boton key={o.etiqueta} variante={o.peligro ? 'peligro' : 'secundario'} className="h-9" onClick={() => setOperacion(o.clave)}>
                {o.etiqueta}
              </Boton>
            ))}
          </div>
        )}
      </section>

      {abonos.length > 0 && (
        <section aria-labelledby="abonos-entrega-cobro" className="rounded-tarjeta border border-borde bg-superficie p-4">
          <h3 id="abonos-entrega-cobro" className="font-semibold">
            Abono al entregar el crédito
          </h3>
          <ul className="mt-2 flex flex-col gap-2">
            {abonos.map((a) => (
              <li key={a.id} className="flex flex-wrap items-center justify-between gap-2">
                <div className="min-w-0">
                  <p className="text-sm cifras">
                    <strong>{nucleo.formatoMoneda(a.monto)}</strong> · {nucleo.fechaCorta(a.fecha)}
                  </p>
                  <p className="text-xs text-texto-2">{a.nota}</p>
                </div>
                <Boton variante="secundario" className="h-8" onClick={() => setMovimiento(a.id)}>
                  Ver abono
                </Boton>
              </li>
            ))}
          </ul>
        </section>
      )}

      <section>
        <div className="mb-2 flex items-baseline justify-between gap-2">
          <h3 className="font-semibold">Últimos 6 movimientos</h3>
          <span className="text-xs text-texto-2">Toca uno para ver o editar</span>
        </div>
        {celdas.length === 0 ? (
          <p className="text-sm text-texto-2">Todavía no hay movimientos en este ciclo.</p>
        ) : (
          <div className="grid grid-cols-2 gap-2 sm:grid-cols-3">
            {celdas.map((celda) => (
              <CeldaCobro
                key={`${celda.fecha}-${celda.pago?.id ?? 0}`}
                celda={celda}
                puede={puede}
                alVacia={() => alPagoAnterior(celda.fecha, expediente)}
                alRegistro={(registro) => setMovimiento(registro)}
                abono={() => nucleo.abonoDeCelda(expediente.pagos, celda.fecha, empresa.diaCobro, empresa.periodo)}
              />
            ))}
          </div>
        )}
      </section>
      {operacion === 'nuevo-credito' && <DialogoNuevoCredito expediente={expediente} miembro={miembro} alCerrar={cerrar} />}
      {operacion && operacion !== 'nuevo-credito' && (
        <DialogoOperacion clave={operacion as OperacionSimple} expediente={expediente} miembro={miembro} alCerrar={cerrar} />
      )}
      <DialogoAnalisisCliente
        empresa={empresa.id}
        cliente={analizar ? { id: cliente.id, nombre: cliente.nombre } : null}
        alCerrar={() => setAnalizar(false)}
      />
      {movimiento !== null && (
        <DialogoMovimiento miembro={miembro} clienteId={cliente.id} registroId={movimiento} alCerrar={() => setMovimiento(null)} />
      )}
    </div>
  );
}

const TONOS: Record<string, string> = {
  pago: 'bg-exito text-white',
  falta: 'bg-peligro text-white',
  entrega: 'bg-info text-white',
  vacia: 'border border-dashed border-borde text-texto-2',
};

interface PropsCelda {
  celda: CeldaMovimiento;
  puede: boolean;
  alVacia(): void;
  alRegistro(id: number): void;
  // The delivery payment a date without a collection record opens.
  abono(): number | null | undefined;
}

function CeldaCobro({ celda, puede, alVacia, alRegistro, abono }: PropsCelda) {
  const vista = nucleo.vistaDeCelda(celda);
  const vacia = !celda.pago && celda.abonosEntrega === 0;
  // Records open the correction dialog of the client file (a date with only delivery payments,
  // the latest of them, looked up on the click: it reads the whole file); an empty date records an earlier payment.
  const registro = celda.pago?.id;
  const abrirAbono = () => {
    const id = abono();
    if (id) alRegistro(id);
  };
  const accion = vacia ? alVacia : registro ? () => alRegistro(registro) : celda.abonosEntrega > 0 ? abrirAbono : undefined;
  return (
    <button
      type="button"
      aria-label={vista.etiqueta}
      title={vista.ayuda}
      disabled={!accion || (vacia && !puede)}
      onClick={accion}
      className="flex items-center gap-2 rounded-control border border-borde bg-superficie p-2 text-left enabled:hover:bg-superficie-2 disabled:cursor-default"
    >
      <span className={`flex size-7 shrink-0 items-center justify-center rounded-full text-xs font-bold ${TONOS[vista.tono] ?? TONOS.vacia}`} aria-hidden>
        {vista.marca}
      </span>
      <span className="min-w-0">
        <span className="cifras block text-sm font-medium">{vista.importe}</span>
        <span className="block text-xs text-texto-2">{nucleo.fechaCorta(celda.fecha)}</span>
        {vista.detalle && <span className="block text-xs text-texto-2">{vista.detalle}</span>}
      </span>
    </button>
  );
}

function Chip({ children, tono }: { children: React.ReactNode; tono?: 'exito' | 'peligro' | 'info' }) {
  const color = tono === 'exito' ? 'text-exito border-exito/30' : tono === 'peligro' ? 'text-peligro border-peligro/30' : tono === 'info' ? 'text-info border-info/30' : 'text-texto-2 border-borde';
  return <span className={`rounded-full border px-2 py-0.5 ${color}`}>{children}</span>;
}
