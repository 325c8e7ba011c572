import { useState } from 'react';
import { Printer } from 'lucide-react';
import { AnilloAvance } from '../common/AnilloAvance';
import { GraficaBarras } from '../common/GraficaBarras';
import { imprimirDocumento } from '../common/impresion';
import { Boton } from '../common/ui/Boton';
import { Tarjeta } from '../common/ui/Tarjeta';
import { CargandoCentrado } from '../common/ui/Girador';
import { nombreDeEmpresa } from '../session/membresias';
import { useSesion } from '../session/sesion';
import { NavegadorSemana } from './NavegadorSemana';
import { AbonosAlEntregar } from './PestanaSemana';
import { reglas, reglasSemana, useSemana } from './semana';

const dinero = (x: number) => reglas.formatoMoneda(x);

function Mosaico({ titulo, valor, clase = '' }: { titulo: string; valor: string | number; clase?: string }) {
  return (
    <div className="rounded-control bg-superficie-2 p-2 text-center">
      <p className={`text-lg font-semibold cifras ${clase}`}>{valor}</p>
      <p className="text-xs text-texto-2">{titulo}</p>
    </div>
  );
}

// "Reporte sem.": the week summed up on screen, printed as one document.
export function PestanaReporte() {
  const { actual } = useSesion();
  const [fecha, setFecha] = useState<string | null>(null);
  const semana = useSemana(actual?.empresa.id ?? '', fecha);
  const s = semana.data;
  return (
    <div className="flex flex-col gap-3 p-4 md:p-6">
      <NavegadorSemana semana={s} alElegir={setFecha} />
      {semana.isPending ? (
        <CargandoCentrado etiqueta="Cargando semana" />
      ) : !s ? (
        <p className="text-sm text-peligro">{semana.error?.message}</p>
      ) : (
        (() => {
          const c = reglasSemana.cifrasSemana(s);
          const dias = reglasSemana.diasDeLaSemana(s);
          const segmentos = reglasSemana.comportamientoSemana(s);
          const mayorForma = Math.max(1, ...s.por_forma.map((f) => f.monto));
          const conFalta = s.filas.filter((f) => f.estado === 'Falta');
          const bajos = s.filas.filter((f) => f.estado === 'Pago' && f.bajo_minimo);
          return (
            <>
              <div className="flex justify-end">
                <Boton
                  icono={<Printer className="size-4" aria-hidden />}
                  onClick={() => imprimirDocumento(`Reporte semanal ${s.fecha}`, reglasSemana.reporteSemanal(s, actual ? nombreDeEmpresa(actual.empresa) : ''))}
                >
                  Imprimir o guardar PDF
                </Boton>
              </div>
              <AbonosAlEntregar semana={s} />
              <div className="grid gap-3 md:grid-cols-2">
                <Tarjeta className="p-4">
                  <h3 className="mb-2 text-sm font-semibold">Resumen financiero</h3>
                  <div className="flex items-center gap-4">
                    <AnilloAvance porcentaje={c.avance} tamano={68} grosor={6} etiqueta="avance" />
                    <div>
                      <p className="text-2xl font-semibold text-green-600 cifras dark:text-green-400">{dinero(s.cobrado)}</p>
                      <p className="text-xs text-texto-2">{`de ${dinero(s.esperado)} esperado · faltan ${dinero(c.faltan)}`}</p>
                    </div>
                  </div>
                  <div className="mt-3 grid grid-cols-3 gap-2">
                    <Mosaico titulo="Pago prom." valor={dinero(c.pago_promedio)} />
                    <Mosaico titulo="Puntualidad" valor={`${c.puntualidad}%`} />
                    <Mosaico titulo="Mora" valor={dinero(s.mora)} />
                  </div>
                </Tarjeta>
                <Tarjeta className="p-4">
                  <h3 className="mb-2 text-sm font-semibold">Entradas por día de esta semana</h3>
                  <GraficaBarras
                    titulo="Entradas por día"
                    series={['Cobrado']}
                    puntos={dias.map((d) => ({ etiqueta: d.dia, detalle: `${d.dia} ${reglas.fechaCorta(d.fecha)} · ${d.pagos} pago(s)`, valores: [d.monto] }))}
                  />
                </Tarjeta>
                <Tarjeta className="p-4">
                  <div className="mb-2 flex justify-between">
                    <h3 className="text-sm font-semibold">Comportamiento de clientes</h3>
                    <span className="text-xs text-texto-2">{`${c.clientes} total`}</span>
                  </div>
                  <div className="flex h-3 overflow-hidden rounded-full bg-superficie-2">
                    {segmentos.map((g) => (
                      <div key={g.clave} title={`${g.etiqueta}: ${g.cantidad}`} style={{ width: `${g.ancho}%`, background: g.color }} />
                    ))}
                  </div>
                  <div className="mt-3 grid grid-cols-3 gap-2">
                    <Mosaico titulo="Pagaron" valor={s.pagaron} />
                    <Mosaico titulo="Faltas" valor={s.faltas} />
                    <Mosaico titulo="Bajo mín." valor={s.bajo_minimo} />
                    {s.abierta && <Mosaico titulo="Pendientes" valor={s.pendientes} />}
                    <Mosaico titulo="Cayeron" valor={s.cayeron ?? 0} clase={(s.cayeron ?? 0) > 0 ? 'text-amber-600 dark:text-amber-400' : ''} />
                    <Mosaico titulo="Al corriente" valor={s.al_corriente ?? 0} clase={(s.al_corriente ?? 0) > 0 ? 'text-green-600 dark:text-green-400' : ''} />
                  </div>
                </Tarjeta>
                <Tarjeta className="p-4">
                  <h3 className="mb-2 text-sm font-semibold">Por forma de pago</h3>
                  {s.por_forma.length === 0 ? (
                    <p className="text-sm text-texto-2">Sin cobros registrados.</p>
                  ) : (
                    <ul className="flex flex-col gap-2">
                      {s.por_forma.map((f) => (
                        <li key={f.forma} className="text-sm">
                          <div className="flex justify-between">
                            <span>{`${f.forma} · ${f.pagos} pago(s)`}</span>
                            <span className="cifras">{dinero(f.monto)}</span>
                          </div>
                          <div className="mt-1 h-1.5 rounded-full bg-superficie-2">
                            <div className="h-1.5 rounded-full bg-acento" style={{ width: `${Math.max(6, Math.round((f.monto / mayorForma) * 100))}%` }} />
                          </div>
                        </li>
                      ))}
                    </ul>
                  )}
                </Tarjeta>
                <Tarjeta className="p-4">
                  <h3 className="mb-2 text-sm font-semibold">Cortes del periodo</h3>
                  {s.cortes.length === 0 ? (
                    <p className="text-sm text-texto-2">Sin cortes en este periodo.</p>
                  ) : (
                    <ul className="flex flex-col gap-1 text-sm">
                      {s.cortes.map((k, i) => (
                        <li key={i} className="flex justify-between">
                          <span>{`${k.usuario} · ${reglas.fechaCorta(k.fecha)}`}</span>
                          <span className="cifras">
                            {dinero(k.cobrado)}
                            {k.diferencia !== 0 && (
                              <span className={k.diferencia < 0 ? 'text-red-600' : 'text-amber-600'}>{` (${dinero(k.diferencia)})`}</span>
                            )}
                          </span>
                        </li>
                      ))}
                    </ul>
                  )}
                </Tarjeta>
                {conFalta.length > 0 && (
                  <Tarjeta className="p-4">
                    <h3 className="mb-2 text-sm font-semibold">{`Con falta (${conFalta.length})`}</h3>
                    <ul className="flex flex-col gap-1 text-sm">
                      {conFalta.map((f, i) => (
                        <li key={i} className="flex justify-between">
                          <span>{f.nombre}</span>
                          <span className="cifras text-texto-2">{`Mín. ${dinero(f.minimo)}`}</span>
                        </li>
                      ))}
                    </ul>
                  </Tarjeta>
                )}
                {bajos.length > 0 && (
                  <Tarjeta className="p-4">
                    <h3 className="mb-2 text-sm font-semibold">{`Pagaron menos del mínimo (${bajos.length})`}</h3>
                    <ul className="flex flex-col gap-1 text-sm">
                      {bajos.map((f, i) => (
                        <li key={i} className="flex justify-between">
                          <span>{f.nombre}</span>
                          <span className="cifras text-texto-2">{`${dinero(f.monto)} / ${dinero(f.minimo)}`}</span>
                        </li>
                      ))}
                    </ul>
                  </Tarjeta>
                )}
              </div>
            </>
          );
        })()
      )}
    </div>
  );
}
