// "Caja / Finanzas": for a chosen period, what entered and left, the cash result, the
// merchandise lent, the portfolio, the cuts with differences and the cash-box movements,
// which an administrator can void with a reason.
import { useQueryClient } from '@tanstack/react-query';
import { Ban, Plus, Tags } from 'lucide-react';
import { Link } from 'react-router';
import { useId, useState, type ReactNode } from 'react';
import { toast } from 'sonner';
import { hoyDeEmpresa, ZONA_POR_OMISION_MERIDA } from '../../common/fechas';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Girador } from '../../common/ui/Girador';
import { Tarjeta } from '../../common/ui/Tarjeta';
import { llamar, partesDelError } from '../../common/datos/llamar';
import { nucleo } from '../../common/nucleo';
import { tienePermiso } from '../../session/membresias';
import { useSesion } from '../../session/sesion';
import type { Empresa, Membresia } from '../../session/tipos';
import { recargasDeCaja, useFinanzas, useMovimientosCaja } from '../api/consultas';
import { DialogoMovimientoCaja } from './DialogoMovimientoCaja';
import { fechaDeInstante } from '../formato';
import { reglasCaja, type EleccionPeriodo, type FilaDeCaja, type LineaDeConcepto, type ResumenFinanzas } from '../reglas';

const PERIODOS: [EleccionPeriodo, string][] = [
  ['dia', 'Hoy'],
  ['semana', 'Últimos 7 días'],
  ['mes', 'Este mes'],
  ['otro', 'Otras fechas'],
];

const dinero = (m: number) => nucleo.formatoMoneda(m);

function Figura({ titulo, valor, nota, tono = '' }: { titulo: string; valor: string; nota: ReactNode; tono?: string }) {
  return (
    <Tarjeta className="flex flex-col gap-1 p-4">
      <p className="text-xs font-medium uppercase tracking-wide text-texto-2">{titulo}</p>
      <p className={`text-2xl font-semibold cifras ${tono}`}>{valor}</p>
      <p className="text-xs text-texto-2">{nota}</p>
    </Tarjeta>
  );
}

function Lineas({ titulo, lineas }: { titulo: string; lineas: LineaDeConcepto[] }) {
  return (
    <Tarjeta className="flex flex-col gap-2 p-4">
      <h2 className="text-sm font-semibold">{titulo}</h2>
      {lineas.length === 0 ? (
        <p className="text-sm text-texto-2">Nada en este periodo.</p>
      ) : (
        <ul className="flex flex-col gap-1 text-sm">
          {lineas.map((l) => (
            <li key={l.concepto} className="flex justify-between gap-3">
              <span className="truncate">{l.concepto}</span>
              <span className="cifras">{dinero(l.monto)}</span>
            </li>
          ))}
        </ul>
      )}
    </Tarjeta>
  );
}

function Resumen({ f }: { f: ResumenFinanzas }) {
  const conceptos = reglasCaja.conceptosDeCaja(f.cobros ?? [], f.caja ?? []);
  return (
    <>
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-4">
        <Figura titulo="Entró" valor={dinero(f.entradas)} nota="Cobros y fondos (sin mercancía)" tono="text-exito" />
        <Figura titulo="Salió" valor={dinero(f.salidas)} nota="Préstamos, gastos, retiros" tono="text-peligro" />
        <Figura titulo="Efectivo del periodo" valor={dinero(f.efectivo)} nota="Entró menos salió, solo efectivo" />
        <Figura titulo="Mercancía prestada" valor={dinero(f.mercancia_prestada)} nota="No sale dinero de la caja" />
      </div>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
        <Lineas titulo="Entradas" lineas={conceptos.entradas} />
        <Lineas titulo="Salidas" lineas={conceptos.salidas} />
      </div>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <Figura titulo="Prestado" valor={dinero(f.cartera.prestado)} nota="Créditos dados en el periodo" />
        <Figura titulo="Recuperado" valor={dinero(f.cartera.recuperado)} nota="Cobrado en el periodo" />
        <Figura titulo="Cancelado" valor={dinero(f.cartera.cancelado)} nota="Créditos devueltos" />
        <Figura titulo="Por cobrar hoy" valor={dinero(f.cartera.por_cobrar)} nota={`${f.cartera.clientes_con_deuda} clientes con deuda`} />
      </div>
      <Tarjeta className="flex flex-wrap gap-x-6 gap-y-1 p-4 text-sm cifras">
        <span>Cortes de caja: {f.cortes.n}</span>
        <span>Con diferencia: {f.cortes.con_diferencia}</span>
        <span>
          Faltantes: <span className="text-peligro">{dinero(f.cortes.faltantes)}</span>
        </span>
        <span>Sobrantes: {dinero(f.cortes.sobrantes)}</span>
      </Tarjeta>
    </>
  );
}

function Movimientos({ empresa, filas, cargando, error, esAdministrador }: {
  empresa: Empresa;
  filas: FilaDeCaja[];
  cargando: boolean;
  error: string | null;
  esAdministrador: boolean;
}) {
  const cache = useQueryClient();
  const [anulando, setAnulando] = useState<number | null>(null);
  const zona = empresa.zonaHoraria || ZONA_POR_OMISION_MERIDA;

  async function anular(f: FilaDeCaja) {
    const respuesta = window.prompt('¿Por qué se anula este movimiento?');
    const motivo = respuesta?.trim() ?? '';
    if (!motivo) return;
    setAnulando(f.id);
    try {
      // A fresh request identifier per attempt: voiding again what is void answers as the first time.
      await llamar('caja_anular', { p_solicitud: crypto.randomUUID(), p_empresa: empresa.id, p_id: f.id, p_motivo: motivo });
      for (const clave of recargasDeCaja(empresa.id)) await cache.invalidateQueries({ queryKey: clave });
      toast.success('Movimiento anulado.');
    } catch (e) {
      toast.error(reglasCaja.traducirErrorCaja(partesDelError(e).message, 'No se pudo anular. Revisa tu conexión.') || 'No se pudo anular.');
    } finally {
      setAnulando(null);
    }
  }

  return (
    <Tarjeta className="overflow-hidden p-0">
      <div className="overflow-x-auto">
        <table className="w-full text-sm">
          <thead className="bg-superficie-2 text-left text-xs uppercase tracking-wide text-texto-2">
            <tr>
              <th className="hidden px-4 py-2 font-medium sm:table-cell">Fecha</th>
              <th className="px-2 py-2 font-medium sm:px-4">Movimiento</th>
              <th className="hidden px-4 py-2 font-medium sm:table-cell">Forma</th>
              <th className="px-2 py-2 text-right font-medium sm:px-4">Monto</th>
              <th className="hidden px-4 py-2 font-medium sm:table-cell">Quién</th>
              <th className="px-1 py-2 sm:px-4">
                <span className="sr-only">Acciones</span>
              </th>
            </tr>
          </thead>
          <tbody>
            {cargando ? (
              <tr>
                <td colSpan={6} className="px-4 py-6 text-center">
                  <Girador etiqueta="Cargando movimientos de caja" className="mx-auto size-5 text-acento" />
                </td>
              </tr>
            ) : error ? (
              <tr>
                <td colSpan={6} className="px-4 py-4">
                  <Alerta texto={error} />
                </td>
              </tr>
            ) : filas.length === 0 ? (
              <tr>
                <td colSpan={6} className="px-4 py-6 text-center text-texto-2">
                  Sin movimientos de caja en este periodo.
                </td>
              </tr>
            ) : (
              filas.map((f) => {
                const v = reglasCaja.vistaDeFilaDeCaja(f);
                return (
                  <tr key={f.id} className="border-t border-borde align-top">
                    <td className="hidden whitespace-nowrap px-4 py-2 cifras sm:table-cell">{fechaDeInstante(f.fecha, zona)}</td>
                    <td className="px-2 py-2 sm:px-4">
                      <span className={f.anulado ? 'line-through text-texto-2' : ''}>{v.movimiento}</span>
                      {v.anulado && <span className="ml-2 rounded-full bg-peligro-suave px-2 py-0.5 text-xs text-peligro">{v.anulado}</span>}
                      {f.motivo && <p className="text-xs text-texto-2">{f.motivo}</p>}
                      {/* On a narrow window the date, the form and who recorded it go under the movement. */}
                      <p className="text-xs text-texto-2 cifras sm:hidden">
                        {fechaDeInstante(f.fecha, zona)} · {f.forma} · {f.usuario ?? '—'}
                      </p>
                    </td>
                    <td className="hidden px-4 py-2 sm:table-cell">{f.forma}</td>
                    <td className={`whitespace-nowrap px-2 py-2 text-right cifras sm:px-4 ${f.anulado ? 'line-through text-texto-2' : f.naturaleza === 'salida' ? 'text-peligro' : 'text-exito'}`}>
                      {v.monto}
                    </td>
                    <td className="hidden px-4 py-2 sm:table-cell">{f.usuario ?? '—'}</td>
                    <td className="px-1 py-2 text-right sm:px-4">
                      {esAdministrador && v.anulable && (
                        <Boton
                          variante="fantasma"
                          className="h-8 px-2"
                          aria-label="Anular"
                          title="Anular"
                          icono={<Ban className="size-4" aria-hidden />}
                          ocupado={anulando === f.id}
                          disabled={anulando !== null}
                          onClick={() => void anular(f)}
                        >
                          <span className="hidden sm:inline">Anular</span>
                        </Boton>
                      )}
                    </td>
                  </tr>
                );
              })
            )}
          </tbody>
        </table>
      </div>
    </Tarjeta>
  );
}

function Caja({ actual }: { actual: Membresia }) {
  const empresa = actual.empresa;
  const hoy = hoyDeEmpresa(empresa, ZONA_POR_OMISION_MERIDA);
  const [eleccion, setEleccion] = useState<EleccionPeriodo>('semana');
  const [desde, setDesde] = useState(hoy.slice(0, 8) + '01');
  const [hasta, setHasta] = useState(hoy);
  const [movimiento, setMovimiento] = useState(false);
  const idDesde = useId();
  const idHasta = useId();
  const rango = reglasCaja.rangoDeCaja(eleccion, hoy, desde, hasta);
  const finanzas = useFinanzas(empresa.id, rango.desde, rango.hasta);
  const filas = useMovimientosCaja(empresa.id, rango.desde, rango.hasta);
  const esAdministrador = actual.rol === 'administrador';

  return (
    <div className="mx-auto flex w-full max-w-6xl flex-col gap-4 p-4 md:p-6">
      <div className="flex flex-wrap items-center gap-3">
        <div role="group" aria-label="Periodo" className="flex flex-wrap gap-1 rounded-control border border-borde p-0.5">
          {PERIODOS.map(([p, t]) => (
            <button
              key={p}
              type="button"
              aria-pressed={eleccion === p}
              onClick={() => setEleccion(p)}
              className={`rounded-[5px] px-3 py-1.5 text-sm font-medium ${eleccion === p ? 'bg-acento text-sobre-acento' : 'text-texto-2 hover:text-texto'}`}
            >
              {t}
            </button>
          ))}
        </div>
        {eleccion === 'otro' && (
          <div className="flex items-center gap-2 text-sm">
            <label htmlFor={idDesde} className="sr-only">
              Desde
            </label>
            <input id={idDesde} type="date" value={desde} onChange={(e) => setDesde(e.target.value)} className="h-9 rounded-control border border-borde bg-superficie px-2" />
            <span>a</span>
            <label htmlFor={idHasta} className="sr-only">
              Hasta
            </label>
            <input id={idHasta} type="date" value={hasta} onChange={(e) => setHasta(e.target.value)} className="h-9 rounded-control border border-borde bg-superficie px-2" />
          </div>
        )}
        <div className="ml-auto flex flex-wrap gap-2">
          {esAdministrador && (
            <Link
              to="/administracion?ver=caja"
              className="inline-flex h-10 items-center gap-2 rounded-control border border-borde bg-superficie px-4 text-sm font-medium text-texto hover:bg-superficie-2"
            >
              <Tags className="size-4" aria-hidden />
              Tipos de gasto
            </Link>
          )}
          {tienePermiso(actual, 'caja_movimientos') && (
            <Boton icono={<Plus className="size-4" aria-hidden />} onClick={() => setMovimiento(true)}>
              Gasto, retiro o fondo
            </Boton>
          )}
        </div>
      </div>
      {finanzas.isPending ? (
        <div className="flex justify-center py-10">
          <Girador etiqueta="Cargando el resumen" className="size-6 text-acento" />
        </div>
      ) : finanzas.isError ? (
        <Alerta texto={finanzas.error.message} />
      ) : (
        <Resumen f={finanzas.data} />
      )}
      <h2 className="mt-2 text-base font-semibold">Movimientos de caja</h2>
      <Movimientos
        empresa={empresa}
        filas={filas.data ?? []}
        cargando={filas.isPending}
        error={filas.isError ? filas.error.message : null}
        esAdministrador={esAdministrador}
      />
      <DialogoMovimientoCaja empresa={empresa} abierto={movimiento} alCambiar={setMovimiento} />
    </div>
  );
}

export function PantallaCaja() {
  const { actual } = useSesion();
  if (!actual) return null;
  return <Caja actual={actual} />;
}
