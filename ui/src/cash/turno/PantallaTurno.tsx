// "Cerrar turno": what the system expects per payment form since the member's last cut, the
// counted or confirmed amount of each, the difference, and the cut that closes the shift.
import { Plus, Save } from 'lucide-react';
import { useId, useRef, useState } from 'react';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { CargandoCentrado } from '../../common/ui/Girador';
import { Tarjeta } from '../../common/ui/Tarjeta';
import { llamar } from '../../common/datos/llamar';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { nucleo } from '../../common/nucleo';
import { tienePermiso } from '../../session/membresias';
import { useSesion } from '../../session/sesion';
import type { Empresa, Membresia } from '../../session/tipos';
import { respaldoInmediato } from '../../exchange/fondo';
import { DialogoImpresion } from '../../tickets/DialogoImpresion';
import { recargasDeCorte, useTurno } from '../api/consultas';
import { DialogoCorteGuardado } from './DialogoCorteGuardado';
import { DialogoMovimientoCaja } from '../caja/DialogoMovimientoCaja';
import { fechaHoraLocal } from '../formato';
import { reglasCaja, type CorteCerrado, type CorteDeCaja, type FormaDelTurno, type ResumenTurno } from '../reglas';

function Cifra({ titulo, valor }: { titulo: string; valor: string }) {
  return (
    <Tarjeta className="p-3 sm:p-4">
      <p className="text-[11px] font-medium uppercase leading-tight tracking-wide text-texto-2 sm:text-xs">{titulo}</p>
      <p className="mt-1 text-lg font-semibold cifras sm:text-2xl">{valor}</p>
    </Tarjeta>
  );
}

function TarjetaDeForma({ fila, resumen, texto, bloqueado, alEscribir }: {
  fila: FormaDelTurno;
  resumen: ResumenTurno;
  texto: string;
  bloqueado: boolean;
  alEscribir(texto: string): void;
}) {
  const id = useId();
  const idTitulo = useId();
  const registros = resumen.movimientos.filter((m) => m.forma === fila.forma && m.monto > 0);
  const caja = (resumen.caja ?? []).filter((m) => m.forma === fila.forma);
  const debeHaber = reglasCaja.lineaDebeHaber(fila);
  const diferencia = reglasCaja.textoDiferencia(texto, fila.registrado);
  const tono = diferencia === 'Cuadra' ? 'text-exito' : diferencia?.startsWith('Faltan') ? 'text-peligro' : 'text-aviso';
  return (
    <section aria-labelledby={idTitulo} className="flex flex-col gap-3 rounded-tarjeta border border-borde bg-superficie p-4 shadow-sm">
      <div className="flex flex-wrap items-baseline justify-between gap-2">
        <h2 id={idTitulo} className="text-base font-semibold">
          {fila.forma}
        </h2>
        <span className="text-sm text-texto-2 cifras">{reglasCaja.resumenDeForma(fila)}</span>
      </div>
      {(registros.length > 0 || caja.length > 0) && (
        <ul className="flex max-h-48 flex-col gap-1 overflow-y-auto text-sm">
          {registros.map((m, i) => (
            <li key={`r${i}`} className="flex justify-between gap-3">
              <span className="truncate">{m.cliente}</span>
              <span className="cifras">{nucleo.formatoMoneda(m.monto)}</span>
            </li>
          ))}
          {caja.map((m) => {
            const l = reglasCaja.lineaDeCajaDelTurno(m);
            return (
              <li key={`c${m.id}`} className="flex justify-between gap-3 text-texto-2">
                <span className="truncate">{l.texto}</span>
                <span className="cifras">{l.monto}</span>
              </li>
            );
          })}
        </ul>
      )}
      {debeHaber && <p className="text-xs text-texto-2 cifras">{debeHaber}</p>}
      <div className="flex flex-col gap-1.5">
        <label htmlFor={id} className="text-sm font-medium">
          {reglasCaja.etiquetaContado(fila.forma)}
        </label>
        <div className="flex flex-wrap items-center gap-3">
          <input
            id={id}
            inputMode="decimal"
            autoComplete="off"
            placeholder="0"
            value={texto}
            disabled={bloqueado}
            onChange={(e) => alEscribir(e.target.value)}
            className="h-11 w-44 rounded-control border border-borde bg-superficie px-3 text-lg cifras focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25 disabled:opacity-60"
          />
          {diferencia && (
            <span aria-live="polite" className={`text-base font-semibold cifras ${tono}`}>
              {diferencia}
            </span>
          )}
        </div>
      </div>
    </section>
  );
}

function Turno({ actual, resumen }: { actual: Membresia; resumen: ResumenTurno }) {
  const { salir } = useSesion();
  const empresa: Empresa = actual.empresa;
  const op = useEjecutorOperacion();
  const [textos, setTextos] = useState<Record<string, string>>({});
  const [razon, setRazon] = useState('');
  const [aviso, setAviso] = useState<string | null>(null);
  const [movimiento, setMovimiento] = useState(false);
  const [guardado, setGuardado] = useState<CorteDeCaja | null>(null);
  // The administrator's PC copy taken right after the cut; signing out waits for it.
  const respaldo = useRef<Promise<void>>(Promise.resolve());
  const idRazon = useId();
  const faltas = resumen.faltas > 0 ? reglasCaja.lineaDeFaltas(resumen.movimientos) : null;
  const conDiferencia = reglasCaja.hayDiferencia(resumen.por_forma, textos);

  async function guardar() {
    const error = reglasCaja.comprobarCorte(resumen.por_forma, textos);
    setAviso(error);
    if (error) return;
    const razonLimpia = razon.trim();
    const r = (await op.ejecutar(
      (solicitud) =>
        llamar('turno_cerrar', {
          p_solicitud: solicitud,
          p_empresa: empresa.id,
          p_contado: reglasCaja.contadoDelCorte(resumen.por_forma, textos) as Record<string, number>,
          p_razon: razonLimpia || null,
        }),
      { mensaje: 'No se pudo guardar el corte. Revisa tu conexión e inténtalo de nuevo.', exito: 'Corte guardado.', recargar: recargasDeCorte(empresa.id) },
    )) as CorteCerrado | undefined;
    if (!r) return;
    // The cut is built before the views are read again, from the summary that was counted.
    setGuardado(reglasCaja.corteGuardado(r, resumen, actual.usuario, new Date().toISOString(), razonLimpia));
    respaldo.current = respaldoInmediato(actual);
  }

  return (
    <div className="mx-auto flex w-full max-w-4xl flex-col gap-4 p-4 md:p-6">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <p className="text-sm text-texto-2">
          {resumen.desde ? `Desde ${fechaHoraLocal(resumen.desde)}` : 'Sin movimientos desde tu último corte'}
        </p>
        <DialogoImpresion />
      </div>
      <div className="grid grid-cols-3 gap-2 sm:gap-3">
        <Cifra titulo="Total cobrado" valor={nucleo.formatoMoneda(resumen.cobrado_total)} />
        <Cifra titulo="Clientes cobrados" valor={String(resumen.clientes_cobrados)} />
        <Cifra titulo="Faltas registradas" valor={String(resumen.faltas)} />
      </div>
      {resumen.por_forma.map((f) => (
        <TarjetaDeForma
          key={f.forma}
          fila={f}
          resumen={resumen}
          texto={textos[f.forma] ?? ''}
          bloqueado={op.bloqueado}
          alEscribir={(t) => {
            setAviso(null);
            setTextos((antes) => ({ ...antes, [f.forma]: t }));
          }}
        />
      ))}
      {tienePermiso(actual, 'caja_movimientos') && (
        <div>
          <Boton variante="secundario" icono={<Plus className="size-4" aria-hidden />} disabled={op.bloqueado} onClick={() => setMovimiento(true)}>
            Registrar gasto, retiro o fondo
          </Boton>
          <DialogoMovimientoCaja empresa={empresa} abierto={movimiento} alCambiar={setMovimiento} />
        </div>
      )}
      {faltas && <p className="text-sm text-texto-2">{faltas}</p>}
      {conDiferencia && (
        <div className="flex flex-col gap-1.5">
          <label htmlFor={idRazon} className="text-sm font-medium">
            Razón de la diferencia (opcional)
          </label>
          <input
            id={idRazon}
            value={razon}
            disabled={op.bloqueado}
            placeholder="Ej. faltan $50, se dieron de cambio"
            onChange={(e) => setRazon(e.target.value)}
            className="h-10 rounded-control border border-borde bg-superficie px-3 text-sm focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25 disabled:opacity-60"
          />
        </div>
      )}
      <div className="sticky bottom-0 -mx-4 flex flex-col gap-3 border-t border-borde bg-fondo/95 px-4 py-3 backdrop-blur md:-mx-6 md:px-6">
        <div className="flex items-baseline justify-between">
          <span className="text-sm font-medium text-texto-2">Total cobrado</span>
          <span className="text-2xl font-semibold cifras">{nucleo.formatoMoneda(resumen.cobrado_total)}</span>
        </div>
        <Alerta texto={aviso ?? op.error} />
        <Boton ancho ocupado={op.enviando} icono={<Save className="size-4" aria-hidden />} onClick={() => void guardar()}>
          {op.incierto ? 'Reintentar guardar el corte' : 'Guardar corte y cerrar turno'}
        </Boton>
      </div>
      {guardado && <DialogoCorteGuardado corte={guardado} empresa={empresa} alTerminar={() => respaldo.current.then(salir)} />}
    </div>
  );
}

export function PantallaTurno() {
  const { actual } = useSesion();
  const turno = useTurno(actual?.empresa.id ?? '');
  if (!actual) return null;
  if (turno.isPending) return <CargandoCentrado etiqueta="Cargando tu turno" />;
  if (turno.isError)
    return (
      <div className="mx-auto w-full max-w-4xl p-4 md:p-6">
        <Alerta texto={turno.error.message} />
      </div>
    );
  return <Turno actual={actual} resumen={turno.data} />;
}
