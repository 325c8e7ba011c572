import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import { ChevronLeft, ChevronRight, Sheet } from 'lucide-react';
import { AnilloAvance } from '../common/AnilloAvance';
import { GraficaBarras } from '../common/GraficaBarras';
import { Paginador } from '../common/Paginador';
import { paginar } from '../common/paginar';
import { nucleo } from '../common/nucleo';
import { Boton } from '../common/ui/Boton';
import { Tarjeta } from '../common/ui/Tarjeta';
import { CargandoCentrado } from '../common/ui/Girador';
import { guardarXlsx, libroXlsx, type HojaXlsx } from '../exchange/xlsx';
import { useSesion } from '../session/sesion';
import { useAtrasados } from '../collection/atrasados/api';
import { BARRAS_CUBETA, CLASES_CUBETA, reglas } from '../collection/atrasados/reglas';
import { SIN_RESUMEN, useResumen, type Resumen } from './api';
import { DialogoCobrosDia, diaCorto } from './DialogoCobrosDia';

const sumarDia = (fecha: string, n: number) => new Date(Date.parse(`${fecha}T12:00:00Z`) + n * 86400000).toISOString().slice(0, 10);
const diaYMes = (fecha: string) => reglas.fechaCorta(fecha).split(' ').slice(0, 2).join(' ');
const dinero = (x: number) => reglas.formatoMoneda(x);
const meses = () => (nucleo as unknown as { mesesCortos: string[] }).mesesCortos;
interface Pestana {
  semanas: number;
  etiqueta: string;
  descripcion: string;
  color: string;
}
const pestanas = () => (nucleo as unknown as { pestanasAtraso: Pestana[]; enPestanaAtraso(p: number, s: number): boolean });

// The home screen: one collection period of the business.
export function Dashboard() {
  const { actual } = useSesion();
  const [fecha, setFecha] = useState<string | null>(null);
  const empresa = actual?.empresa.id ?? '';
  const resumen = useResumen(empresa, actual?.usuario ?? '', fecha);
  if (!actual) return null;
  if (resumen.isPending) return <CargandoCentrado etiqueta="Cargando resumen" />;
  if (!resumen.data)
    return (
      <div className="flex flex-col items-center gap-3 p-8">
        <p className="text-sm text-peligro">{resumen.error?.message ?? SIN_RESUMEN}</p>
        <Boton variante="secundario" onClick={() => resumen.refetch()}>
          Reintentar
        </Boton>
      </div>
    );
  const r = resumen.data;
  const completa = r.vista_completa ?? r.cartera !== undefined;
  const s = r.semana;
  const siguiente = sumarDia(s.hasta, 1);
  return (
    <div className="flex flex-col gap-5 p-4 md:p-6">
      {resumen.isRefetchError && (
        <p className="rounded-control bg-amber-100 p-2 text-sm text-amber-900 dark:bg-amber-950 dark:text-amber-100">
          No se pudo actualizar el resumen. Se conservan los últimos datos recibidos.{' '}
          <button type="button" className="underline" onClick={() => resumen.refetch()}>
            Reintentar
          </button>
        </p>
      )}
      <div className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h2 className="text-xl font-semibold">Hola, {actual.nombreCompleto ?? actual.usuario}</h2>
          <p className="text-sm text-texto-2">{`Periodo del ${reglas.fechaCorta(s.desde)} al ${reglas.fechaCorta(s.hasta)}`}</p>
        </div>
        <div className="flex items-center gap-1">
          <Boton variante="secundario" aria-label="Periodo anterior" icono={<ChevronLeft className="size-4" aria-hidden />} onClick={() => setFecha(sumarDia(s.desde, -1))} />
          <span className="px-2 text-sm font-medium">{`Cobro ${reglas.fechaCorta(s.fecha_cobro)}`}</span>
          <Boton
            variante="secundario"
            aria-label="Periodo siguiente"
            disabled={s.es_actual}
            icono={<ChevronRight className="size-4" aria-hidden />}
            onClick={() => setFecha(siguiente >= r.hoy_fecha ? null : siguiente)}
          />
          {!s.es_actual && (
            <Boton variante="fantasma" onClick={() => setFecha(null)}>
              Actual
            </Boton>
          )}
        </div>
      </div>
      <Operacion r={r} completa={completa} empresa={empresa} />
      {completa && r.cartera && <Completa r={r} empresa={empresa} />}
    </div>
  );
}

function Caja({ valor, etiqueta }: { valor: number; etiqueta: string }) {
  return (
    <div className="flex-1 rounded-control bg-superficie-2 p-2 text-center">
      <p className="text-lg font-semibold cifras">{valor}</p>
      <p className="text-xs text-texto-2">{etiqueta}</p>
    </div>
  );
}

function Operacion({ r, completa, empresa }: { r: Resumen; completa: boolean; empresa: string }) {
  const navegar = useNavigate();
  const [dia, setDia] = useState<{ fecha: string; cobrado: number } | null>(null);
  const s = r.semana;
  const conRegistro = s.pagaron + s.faltas;
  const avance = completa
    ? s.esperado > 0 ? Math.min(100, (s.cobrado / s.esperado) * 100) : 0
    : s.clientes > 0 ? (conRegistro / s.clientes) * 100 : 0;
  const dias = r.dias ?? [];
  const porForma = r.hoy.por_forma ?? [];
  const totalHoy = s.es_actual ? r.hoy.total : dias.reduce((t, d) => t + Math.round(d.cobrado * 100), 0) / 100;
  return (
    <section aria-label={s.es_actual ? 'Operación actual' : 'Operación del periodo'} className="flex flex-col gap-3">
      <h3 className="text-sm font-semibold text-texto-2">{s.es_actual ? 'Operación actual' : 'Operación del periodo'}</h3>
      <div className="grid gap-3 md:grid-cols-2">
        <Tarjeta className="p-4">
          <div className="mb-2 flex items-center justify-between">
            <h4 className="text-sm font-semibold">La semana de cobro</h4>
            <span className="rounded-full bg-superficie-2 px-2 py-0.5 text-xs">{`${s.clientes} clientes`}</span>
          </div>
          <div className="flex items-center gap-4">
            <AnilloAvance porcentaje={avance} tamano={68} grosor={6} etiqueta="avance" />
            {completa ? (
              <div>
                <p className="text-2xl font-semibold cifras">{dinero(s.cobrado)}</p>
                <p className="text-xs text-texto-2">{`de ${dinero(s.esperado)} · faltan ${dinero(Math.max(0, s.esperado - s.cobrado))}`}</p>
              </div>
            ) : (
              <div>
                <p className="text-2xl font-semibold cifras">{`${conRegistro} / ${s.clientes}`}</p>
                <p className="text-xs text-texto-2">clientes con cobro registrado</p>
              </div>
            )}
          </div>
          <div className="mt-3 flex gap-2">
            <Caja valor={s.pagaron} etiqueta="pagaron" />
            <Caja valor={s.pendientes} etiqueta="pendientes" />
            <Caja valor={s.faltas} etiqueta="con falta" />
          </div>
          <Boton variante="secundario" className="mt-3" ancho disabled={s.pendientes === 0} onClick={() => navegar('/cobranza')}>
            Ver pendientes en Cobranza
          </Boton>
        </Tarjeta>
        {completa ? (
          <Tarjeta className="p-4">
            <h4 className="text-sm font-semibold">{s.es_actual ? 'Entradas de hoy' : 'Entradas por día'}</h4>
            <p className="text-2xl font-semibold cifras">{dinero(totalHoy)}</p>
            {s.es_actual && (
              <p className="text-xs text-texto-2">{porForma.map((f) => `${f.forma}: ${dinero(f.monto)} (${f.pagos})`).join(' · ')}</p>
            )}
            <GraficaBarras
              titulo="Cobrado por día"
              series={['Cobrado']}
              puntos={dias.map((d) => ({ etiqueta: diaCorto(d.fecha), detalle: `${diaCorto(d.fecha)} ${reglas.fechaCorta(d.fecha)}`, valores: [d.cobrado] }))}
              alElegir={(i) => setDia(dias[i])}
            />
            {dias.some((d) => d.cobrado > 0) && <p className="text-xs text-texto-2">Toca una barra para ver quiénes pagaron ese día.</p>}
          </Tarjeta>
        ) : (
          <Tarjeta className="p-4">
            <h4 className="text-sm font-semibold">Mis cobros de hoy</h4>
            <p className="text-2xl font-semibold cifras">{dinero(r.hoy.total)}</p>
            {porForma.length === 0 ? (
              <p className="text-xs text-texto-2">Sin cobros registrados hoy.</p>
            ) : (
              <ul className="text-sm">
                {porForma.map((f) => (
                  <li key={f.forma} className="flex justify-between">
                    <span>{`${f.forma} · ${f.pagos}`}</span>
                    <span className="cifras">{dinero(f.monto)}</span>
                  </li>
                ))}
              </ul>
            )}
            <div className="mt-3 flex items-center justify-between rounded-control bg-superficie-2 p-2 text-sm">
              <span>
                {`Mi turno · ${dinero(r.turno?.cobrado ?? 0)}`}
                <span className="block text-xs text-texto-2">
                  {`${r.turno?.movimientos ?? 0} mov.`}
                  {r.turno?.desde ? ` · ${new Date(r.turno.desde).toLocaleTimeString('es-MX', { hour: '2-digit', minute: '2-digit' })}` : ''}
                </span>
              </span>
              <Boton variante="secundario" onClick={() => navegar('/turno')}>
                Cerrar
              </Boton>
            </div>
          </Tarjeta>
        )}
      </div>
      {dia && <DialogoCobrosDia empresa={empresa} fecha={dia.fecha} cobrado={dia.cobrado} alCerrar={() => setDia(null)} />}
    </section>
  );
}

function Completa({ r, empresa }: { r: Resumen; empresa: string }) {
  const navegar = useNavigate();
  const atrasados = useAtrasados(empresa);
  const [tendencia, setTendencia] = useState<'semanas' | 'meses'>('semanas');
  const [pestana, setPestana] = useState(2);
  const [pagina, setPagina] = useState(1);
  const k = r.cartera!;
  const late = atrasados.data?.clientes;
  const riesgo = useMemo(() => {
    if (!late) return (r.riesgo ?? []).map((x) => ({ ...x, semanas: null as number | null }));
    return late
      .filter((c) => pestanas().enPestanaAtraso(pestana, c.semanas))
      .sort((a, b) => b.saldo - a.saldo)
      .map((c) => ({ id: c.id, nombre: c.nombre, saldo: c.saldo, telefono: c.telefono, semanas: c.semanas as number | null }));
  }, [late, r.riesgo, pestana]);
  const pag = paginar(riesgo, pagina);
  const mayorRiesgo = Math.max(1, ...riesgo.map((x) => x.saldo));
  const p = k.prestado > 0 ? Math.min(100, Math.round((k.recuperado / k.prestado) * 100)) : 0;
  const T = k.recuperado + k.saldo_activos + k.saldo_buro;
  const pr = T > 0 ? Math.round((k.recuperado / T) * 100) : 0;
  const pa = T > 0 ? Math.round((k.saldo_activos / T) * 100) : 0;
  const pb = Math.max(0, 100 - pr - pa);
  const semanas = r.semanas ?? [];
  const sumCobrado = semanas.reduce((t, w) => t + w.cobrado, 0);
  const sumEsperado = semanas.reduce((t, w) => t + w.esperado, 0);
  const mayores = r.mayores ?? [];
  const mayorDeuda = Math.max(1, ...mayores.map((x) => x.saldo));
  const pausas = r.pausas ?? [];
  const abrir = (id: number) => navegar(`/clientes/${id}`, { state: { volver: '/' } });
  const pest = pestanas().pestanasAtraso.find((x) => x.semanas === pestana)!;
  const exportar = () =>
    guardarXlsx(
      libroXlsx(reglas.libroAtrasados(late ?? []).map((h) => ({ ...h, titulo: h.titulo ?? undefined }) as HojaXlsx)),
      `atrasados_${atrasados.data?.hoy ?? r.hoy_fecha}.xlsx`,
    );
  const mostrar = (x: number) => (x > 0 ? 'block' : 'hidden');
  return (
    <>
      <section aria-label="Salud de la cartera" className="flex flex-col gap-3">
        <h3 className="text-sm font-semibold text-texto-2">Salud de la cartera</h3>
        <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
          <button type="button" onClick={() => navegar('/clientes')} className="rounded-tarjeta border border-borde bg-superficie p-3 text-left hover:bg-superficie-2">
            <p className="text-xs text-texto-2">Por cobrar</p>
            <p className="text-lg font-semibold cifras">{dinero(k.saldo_activos)}</p>
            <p className="text-xs text-texto-2">{`${k.activos} activos`}</p>
          </button>
          <button type="button" onClick={() => navegar('/historiales', { state: { estado: 'Buro' } })} className="rounded-tarjeta border border-borde bg-superficie p-3 text-left hover:bg-superficie-2">
            <p className="text-xs text-texto-2">En buró</p>
            <p className={`text-lg font-semibold cifras ${k.saldo_buro > 0 ? 'text-peligro' : ''}`}>{dinero(k.saldo_buro)}</p>
            <p className="text-xs text-texto-2">{`${k.buro} cliente(s)`}</p>
          </button>
          <button type="button" onClick={() => navegar('/atrasados')} className="rounded-tarjeta border border-borde bg-superficie p-3 text-left hover:bg-superficie-2">
            <p className="text-xs text-texto-2">En riesgo</p>
            <p className={`text-lg font-semibold cifras ${(late?.length ?? r.riesgo?.length ?? 0) > 0 ? 'text-amber-600 dark:text-amber-400' : ''}`}>
              {late?.length ?? r.riesgo?.length ?? 0}
            </p>
            <p className="text-xs text-texto-2">con cobros sin pagar</p>
          </button>
          <button type="button" onClick={() => navegar('/informes')} className="rounded-tarjeta border border-borde bg-superficie p-3 text-left hover:bg-superficie-2">
            <p className="text-xs text-texto-2">Recuperación</p>
            <p className="text-lg font-semibold cifras">{`${p}%`}</p>
            <p className="text-xs text-texto-2">{`de ${dinero(k.prestado)}`}</p>
            <div className="mt-1 h-1.5 rounded-full bg-superficie-2">
              <div className="h-1.5 rounded-full bg-acento" style={{ width: `${Math.max(2, p)}%` }} />
            </div>
          </button>
        </div>
        {T > 0 && (
          <Tarjeta className="p-3">
            <div className="mb-1 flex justify-between text-sm">
              <span className="font-semibold">Distribución de tu cartera</span>
              <span className="cifras">{`Total ${dinero(T)}`}</span>
            </div>
            <div className="flex h-3 overflow-hidden rounded-full bg-superficie-2">
              <div title={`Recuperado: ${pr}%`} className={`bg-green-500 ${mostrar(pr)}`} style={{ width: `${pr}%` }} />
              <div title={`Por cobrar: ${pa}%`} className={`bg-acento ${mostrar(pa)}`} style={{ width: `${pa}%` }} />
              <div title={`En buró: ${pb}%`} className={`bg-red-500 ${mostrar(pb)}`} style={{ width: `${pb}%` }} />
            </div>
            <p className="mt-1 text-xs text-texto-2">{`Recuperado ${pr}% · Activo ${pa}% · Buró ${pb}%`}</p>
          </Tarjeta>
        )}
      </section>
      <section aria-label="Tendencias" className="flex flex-col gap-3">
        <div className="flex items-center justify-between">
          <h3 className="text-sm font-semibold text-texto-2">Tendencias</h3>
          <div role="tablist" aria-label="Tendencias" className="flex gap-1">
            {(
              [
                ['semanas', 'Cobrado vs esperado', '12 sem'],
                ['meses', 'Cobrado vs prestado', '6 meses'],
              ] as const
            ).map(([clave, titulo, corto]) => (
              <button
                key={clave}
                type="button"
                role="tab"
                title={titulo}
                aria-selected={tendencia === clave}
                onClick={() => setTendencia(clave)}
                className="rounded-control border border-borde px-2 py-1 text-xs aria-selected:border-acento aria-selected:text-acento"
              >
                {corto}
              </button>
            ))}
          </div>
        </div>
        <Tarjeta className="p-4">
          {tendencia === 'semanas' ? (
            <>
              <p className="text-xs text-texto-2">Últimas 12 semanas · Eficiencia de cobranza</p>
              <div className="my-2 flex flex-wrap gap-4 text-sm">
                <span>Cobrado (12 sem) <strong className="cifras">{dinero(sumCobrado)}</strong></span>
                <span>Esperado <strong className="cifras">{dinero(sumEsperado)}</strong></span>
                <span>Cobrado / referencia <strong>{sumEsperado > 0 ? `${Math.round((sumCobrado / sumEsperado) * 100)}%` : '0%'}</strong></span>
              </div>
              <GraficaBarras
                titulo="Cobrado vs esperado"
                series={['Cobrado', 'Esperado']}
                puntos={semanas.map((w) => ({
                  etiqueta: diaYMes(w.fecha),
                  detalle: `Cobro del ${reglas.fechaCorta(w.fecha)} · ${w.estimados} estimados`,
                  valores: [w.cobrado, w.esperado],
                }))}
              />
              <p className="mt-2 text-xs text-texto-2">
                {`Esperado = mínimo guardado; sin mínimo, mediana de hasta 5 abonos anteriores o sugerido del negocio. Incluye estimaciones en ${semanas.reduce((t, w) => t + w.estimados, 0)} registros de cliente por semana. Las semanas pasadas consideran clientes con movimiento; la actual incluye pendientes que les toca cobrar.`}
              </p>
            </>
          ) : (
            <>
              <p className="text-xs text-texto-2">Últimos 6 meses · Flujo de entradas vs créditos entregados</p>
              <div className="my-2 flex flex-wrap gap-4 text-sm">
                <span>Cobrado (6 meses) <strong className="cifras">{dinero((r.meses ?? []).reduce((t, m) => t + m.cobrado, 0))}</strong></span>
                <span>Prestado <strong className="cifras">{dinero((r.meses ?? []).reduce((t, m) => t + m.prestado, 0))}</strong></span>
              </div>
              <GraficaBarras
                titulo="Cobrado vs prestado"
                series={['Cobrado', 'Prestado']}
                puntos={(r.meses ?? []).map((m) => ({
                  etiqueta: meses()[Number(m.mes.slice(5, 7)) - 1],
                  detalle: `${meses()[Number(m.mes.slice(5, 7)) - 1]} ${m.mes.slice(0, 4)}`,
                  valores: [m.cobrado, m.prestado],
                }))}
              />
              <p className="mt-2 text-xs text-texto-2">
                Compara el total cobrado cada mes contra el monto de créditos nuevos y disposiciones entregadas en ese mismo mes.
              </p>
            </>
          )}
        </Tarjeta>
      </section>
      <section aria-label="Atención y seguimiento" className="grid gap-3 md:grid-cols-2">
        <Tarjeta className="p-4">
          <div className="mb-2 flex items-center justify-between gap-2">
            <h4 className="text-sm font-semibold">
              Clientes en riesgo <span className="ml-1 rounded-full bg-superficie-2 px-2 py-0.5 text-xs">{riesgo.length}</span>
            </h4>
            <div className="flex gap-1">
              {late && late.length > 0 && (
                <Boton variante="secundario" icono={<Sheet className="size-4" aria-hidden />} onClick={exportar}>
                  Excel
                </Boton>
              )}
              <Boton variante="fantasma" onClick={() => navegar('/atrasados')}>
                Ver todos →
              </Boton>
            </div>
          </div>
          <div role="tablist" aria-label="Semanas de atraso" className="mb-2 flex flex-wrap gap-1">
            {pestanas().pestanasAtraso.map((t) => (
              <button
                key={t.semanas}
                type="button"
                role="tab"
                aria-selected={pestana === t.semanas}
                onClick={() => {
                  setPestana(t.semanas);
                  setPagina(1);
                }}
                className={`rounded-control px-2 py-1 text-xs ${pestana === t.semanas ? CLASES_CUBETA[t.color] : 'text-texto-2 hover:bg-superficie-2'}`}
              >
                {t.etiqueta}
                {late && ` (${late.filter((c) => pestanas().enPestanaAtraso(t.semanas, c.semanas)).length})`}
              </button>
            ))}
          </div>
          {riesgo.length === 0 ? (
            <p className="py-4 text-center text-sm text-texto-2">{`Nadie con ${pest.descripcion}.`}</p>
          ) : (
            <ul aria-label="Clientes en riesgo" className="flex flex-col gap-1.5">
              {pag.items.map((x) => {
                const cubeta = reglas.cubetaDeAtraso(x.semanas ?? 1);
                return (
                  <li key={x.id}>
                    <button type="button" onClick={() => abrir(x.id)} className="w-full rounded-control p-1.5 text-left hover:bg-superficie-2">
                      <div className="flex justify-between gap-2 text-sm">
                        <span className="truncate">
                          {x.nombre}
                          {x.semanas !== null && <span className={`ml-1 rounded-full px-1.5 text-xs ${CLASES_CUBETA[cubeta.color]}`}>{`${x.semanas} sem`}</span>}
                        </span>
                        <span className="cifras">{dinero(x.saldo)}</span>
                      </div>
                      <p className="text-xs text-texto-2">{x.telefono ?? ''}</p>
                      <div className="mt-1 h-1 rounded-full bg-superficie-2">
                        <div className={`h-1 rounded-full ${BARRAS_CUBETA[cubeta.color]}`} style={{ width: `${reglas.anchoDeBarra(x.saldo, mayorRiesgo, 8)}%` }} />
                      </div>
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
          <Paginador pagina={pag} alCambiar={setPagina} />
        </Tarjeta>
        <div className="flex flex-col gap-3">
          <Tarjeta className="p-4">
            <h4 className="mb-2 text-sm font-semibold">Mayores deudas</h4>
            {mayores.length === 0 ? (
              <p className="text-sm text-texto-2">Sin deudas.</p>
            ) : (
              <ul className="flex flex-col gap-1.5">
                {mayores.map((x) => (
                  <li key={x.id}>
                    <button type="button" onClick={() => abrir(x.id)} className="w-full rounded-control p-1.5 text-left hover:bg-superficie-2">
                      <div className="flex justify-between gap-2 text-sm">
                        <span className="truncate">
                          {x.nombre}
                          {x.estado === 'Buro' && <span className="ml-1 rounded-full bg-orange-100 px-1.5 text-xs text-orange-800 dark:bg-orange-950 dark:text-orange-200">Buró</span>}
                        </span>
                        <span className="cifras">{dinero(x.saldo)}</span>
                      </div>
                      <div className="mt-1 h-1 rounded-full bg-superficie-2">
                        <div className={`h-1 rounded-full ${x.estado === 'Buro' ? 'bg-orange-500' : 'bg-acento'}`} style={{ width: `${reglas.anchoDeBarra(x.saldo, mayorDeuda, 8)}%` }} />
                      </div>
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </Tarjeta>
          {pausas.length === 0 ? (
            <p className="text-sm text-texto-2">Pausas que terminan esta semana: Ninguna</p>
          ) : (
            <Tarjeta className="p-4">
              <h4 className="mb-2 text-sm font-semibold">{`Pausas que terminan esta semana (${pausas.length})`}</h4>
              <ul className="flex flex-col gap-1">
                {pausas.map((x) => (
                  <li key={x.id}>
                    <button type="button" onClick={() => abrir(x.id)} className="flex w-full justify-between text-sm hover:underline">
                      <span>{x.nombre}</span>
                      <span>{reglas.fechaCorta(x.hasta)}</span>
                    </button>
                  </li>
                ))}
              </ul>
            </Tarjeta>
          )}
        </div>
      </section>
    </>
  );
}
