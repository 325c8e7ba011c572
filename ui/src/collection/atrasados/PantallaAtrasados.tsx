import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import { BarChart3, FileText, ListChecks, MessageCircle, NotebookPen, Phone, Sheet, Ticket } from 'lucide-react';
import { GraficaBarras } from '../../common/GraficaBarras';
import { Paginador } from '../../common/Paginador';
import { paginar } from '../../common/paginar';
import { abrirEnlace } from '../../common/enlaces';
import { Boton } from '../../common/ui/Boton';
import { Tarjeta } from '../../common/ui/Tarjeta';
import { CargandoCentrado } from '../../common/ui/Girador';
import { guardarXlsx, libroXlsx } from '../../exchange/xlsx';
import type { HojaXlsx } from '../../exchange/xlsx';
import { nombreDeEmpresa, tienePermiso } from '../../session/membresias';
import { useSesion } from '../../session/sesion';
import { useAtrasados } from './api';
import { useClasificaciones, useClientes } from '../../clients/api/consultas';
import { DialogoAnotar } from './DialogoAnotar';
import { DialogoImprimir } from './DialogoImprimir';
import { DialogoRecordatorios } from '../../admin/recordatorios/DialogoRecordatorios';
import { BARRAS_CUBETA, CLASES_CUBETA, reglas, type HojaAtrasados } from './reglas';
import type { Atrasado, ListaAtrasados } from './tipos';

const hoja = (h: HojaAtrasados): HojaXlsx => ({ ...h, titulo: h.titulo ?? undefined }) as HojaXlsx;
const diaYMes = (fecha: string) => reglas.fechaCorta(fecha).split(' ').slice(0, 2).join(' ');

// The late-clients work list: the summary for members with the full view, the weekly
// management for everyone, both from one read of atrasados_lista.
export function PantallaAtrasados() {
  const { actual } = useSesion();
  const empresa = actual?.empresa.id ?? '';
  const lista = useAtrasados(empresa, !!actual);
  const [gestion, setGestion] = useState(false);
  const [semanas, setSemanas] = useState('todos');
  if (!actual) return null;
  if (lista.isPending) return <CargandoCentrado etiqueta="Cargando atrasados" />;
  if (!lista.data)
    return <p className="p-6 text-sm text-peligro">{lista.error?.message ?? 'No se pudo cargar la lista.'}</p>;
  const datos = lista.data;
  const completa = datos.vista_completa ?? datos.es_admin;
  const pendientes = datos.gestion_cobro?.abierta ? datos.gestion_cobro.clientes : [];
  const puedeAnotar = tienePermiso(actual, 'atrasados_gestionar');
  if (completa && !gestion)
    return (
      <Resumen
        empresa={empresa}
        negocio={nombreDeEmpresa(actual.empresa)}
        datos={datos}
        semanas={semanas}
        alSemanas={setSemanas}
        pendientes={pendientes.length}
        pendientesHoy={pendientes.filter((c) => !reglas.atendidoHoy(c, datos.hoy)).length}
        alGestion={() => {
          setSemanas('todos');
          setGestion(true);
        }}
      />
    );
  return (
    <Gestion
      empresa={empresa}
      negocio={nombreDeEmpresa(actual.empresa)}
      datos={datos}
      pendientes={pendientes}
      completa={completa}
      puedeAnotar={puedeAnotar}
      alResumen={() => setGestion(false)}
    />
  );
}

function Cifra({ titulo, valor, nota, resaltar = false }: { titulo: string; valor: string; nota?: string; resaltar?: boolean }) {
  return (
    <Tarjeta className={`p-3 ${resaltar ? 'border-amber-400' : ''}`}>
      <p className="text-xs text-texto-2">{titulo}</p>
      <p className={`mt-1 text-xl font-semibold cifras ${resaltar ? 'text-amber-600 dark:text-amber-400' : ''}`}>{valor}</p>
      {nota && <p className="text-xs text-texto-2">{nota}</p>}
    </Tarjeta>
  );
}

function Resumen({
  empresa,
  negocio,
  datos,
  semanas,
  alSemanas,
  pendientes,
  pendientesHoy,
  alGestion,
}: {
  empresa: string;
  negocio: string;
  datos: ListaAtrasados;
  semanas: string;
  alSemanas(s: string): void;
  pendientes: number;
  pendientesHoy: number;
  alGestion(): void;
}) {
  const navegar = useNavigate();
  const [pagina, setPagina] = useState(1);
  const [imprimiendo, setImprimiendo] = useState<'reporte' | 'visitas' | null>(null);
  const clientes = datos.clientes;
  const montos = useMemo(() => new Map(clientes.map((c) => [c.id, reglas.montoAtraso(c)])), [clientes]);
  const total = clientes.reduce((s, c) => s + Math.round((montos.get(c.id)?.monto ?? 0) * 100), 0) / 100;
  const distribucion = useMemo(() => reglas.distribucionAtraso(clientes), [clientes]);
  const filtrados = useMemo(
    () => reglas.ordenarAtrasados(clientes.filter((c) => reglas.coincideSemanas(semanas, c.semanas))),
    [clientes, semanas],
  );
  const pag = paginar(filtrados, pagina);
  const mayor = Math.max(1, ...filtrados.map((c) => montos.get(c.id)?.monto ?? 0));
  const totalFiltro = filtrados.reduce((s, c) => s + Math.round((montos.get(c.id)?.monto ?? 0) * 100), 0) / 100;
  const exportar = () =>
    guardarXlsx(libroXlsx(reglas.libroAtrasados(clientes).map(hoja)), `atrasados_${datos.hoy}.xlsx`);

  return (
    <div className="flex flex-col gap-4 p-4 md:p-6">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <p className="text-sm text-texto-2">
          Último cobro cerrado: <strong className="text-texto">{reglas.fechaCorta(datos.cobro_cerrado)}</strong>
        </p>
        <div className="flex flex-wrap gap-2">
          <Boton variante="secundario" icono={<FileText className="size-4" aria-hidden />} disabled={clientes.length === 0} onClick={() => setImprimiendo('reporte')}>
            PDF
          </Boton>
          <Boton variante="secundario" icono={<Ticket className="size-4" aria-hidden />} disabled={clientes.length === 0} onClick={() => setImprimiendo('visitas')}>
            Visitas
          </Boton>
          <Boton variante="secundario" icono={<Sheet className="size-4" aria-hidden />} disabled={clientes.length === 0} onClick={exportar}>
            Excel
          </Boton>
          <DialogoRecordatorios pendientesHoy={pendientesHoy} pendientes={pendientes} />
          <Boton icono={<ListChecks className="size-4" aria-hidden />} onClick={alGestion}>
            {`Gestión (${pendientes})`}
          </Boton>
        </div>
      </div>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <Cifra titulo="Clientes atrasados" valor={String(clientes.length)} />
        <Cifra titulo="Dinero atrasado" valor={reglas.formatoMoneda(total)} />
        <Cifra titulo="Cayeron esta sem." valor={String(datos.cayeron ?? 0)} nota="no debían y ahora sí" resaltar={(datos.cayeron ?? 0) > 0} />
        <Cifra titulo="Al corriente" valor={String(datos.al_corriente ?? 0)} nota="debían y ya pagaron" />
      </div>
      <Tarjeta className="p-4">
        <h2 className="mb-2 flex items-center gap-2 text-sm font-semibold">
          <BarChart3 className="size-4" aria-hidden /> Clientes atrasados · últimas 12 semanas
        </h2>
        <GraficaBarras
          titulo="Clientes atrasados · últimas 12 semanas"
          series={['Atrasados']}
          numeros
          puntos={(datos.semanas_grafica ?? []).map((s) => ({
            etiqueta: diaYMes(s.fecha),
            detalle: `Cobro del ${reglas.fechaCorta(s.fecha)}`,
            valores: [s.clientes],
          }))}
        />
      </Tarjeta>
      {distribucion.total > 0 && (
        <Tarjeta className="p-4">
          <div className="mb-2 flex items-baseline justify-between">
            <h2 className="text-sm font-semibold">Distribución del atraso ($)</h2>
            <span className="text-sm font-semibold cifras">{reglas.formatoMoneda(distribucion.total)}</span>
          </div>
          <div className="flex h-3 overflow-hidden rounded-full bg-superficie-2">
            {distribucion.segmentos.map((s) => (
              <div
                key={s.cubeta.indice}
                title={`${s.cubeta.etiqueta}: ${reglas.formatoMoneda(s.monto)}`}
                className={BARRAS_CUBETA[s.cubeta.color]}
                style={{ width: `${s.ancho}%` }}
              />
            ))}
          </div>
          <ul className="mt-2 flex flex-wrap gap-x-4 gap-y-1 text-xs text-texto-2">
            {distribucion.segmentos.map((s) => (
              <li key={s.cubeta.indice} className="flex items-center gap-1">
                <span className={`inline-block size-2 rounded-full ${BARRAS_CUBETA[s.cubeta.color]}`} />
                {s.cubeta.etiqueta} <span className="cifras text-texto">{reglas.formatoMoneda(s.monto)}</span>
              </li>
            ))}
          </ul>
        </Tarjeta>
      )}
      <Tarjeta className="p-4">
        <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
          <h2 className="text-sm font-semibold">Atraso acumulado por cliente</h2>
          <span className="rounded-full bg-superficie-2 px-2 py-0.5 text-xs cifras">
            {filtrados.length} · {reglas.formatoMoneda(totalFiltro)}
          </span>
        </div>
        <div role="group" aria-label="Filtrar atraso por semanas" className="mb-3 flex flex-wrap gap-1">
          {reglas.opcionesSemanas.map((o) => (
            <button
              key={o.clave}
              type="button"
              aria-pressed={semanas === o.clave}
              onClick={() => {
                alSemanas(o.clave);
                setPagina(1);
              }}
              className={`rounded-control border px-2.5 py-1 text-xs ${
                semanas === o.clave ? 'border-acento bg-acento/10 text-acento' : 'border-borde text-texto-2 hover:bg-superficie-2'
              }`}
            >
              {o.corta} ({clientes.filter((c) => reglas.coincideSemanas(o.clave, c.semanas)).length})
            </button>
          ))}
        </div>
        {filtrados.length === 0 ? (
          <p className="py-6 text-center text-sm text-texto-2">Nadie en este grupo.</p>
        ) : (
          <ul aria-label="Clientes atrasados" className="flex flex-col gap-2">
            {pag.items.map((c) => {
              const m = montos.get(c.id)!;
              const cubeta = reglas.cubetaDeAtraso(c.semanas);
              return (
                <li key={c.id}>
                  <button
                    type="button"
                    onClick={() => navegar(`/clientes/${c.id}`, { state: { volver: '/atrasados' } })}
                    className="w-full rounded-control border border-borde p-2 text-left hover:bg-superficie-2"
                  >
                    <div className="flex items-center justify-between gap-2">
                      <span className="truncate text-sm font-medium">{c.nombre}</span>
                      <span className="shrink-0 text-sm font-semibold cifras">{reglas.formatoMoneda(m.monto)}</span>
                    </div>
                    <div className="mt-1 flex items-center gap-2 text-xs text-texto-2">
                      <span className={`rounded-full px-1.5 py-0.5 ${CLASES_CUBETA[cubeta.color]}`}>{c.semanas} sem</span>
                      {m.esPonderacion && <span className="italic">Ponderación</span>}
                      <span className="ml-auto cifras">Saldo {reglas.formatoMoneda(c.saldo)}</span>
                    </div>
                    <div className="mt-1 h-1.5 rounded-full bg-superficie-2">
                      <div className={`h-1.5 rounded-full ${BARRAS_CUBETA[cubeta.color]}`} style={{ width: `${reglas.anchoDeBarra(m.monto, mayor, 8)}%` }} />
                    </div>
                  </button>
                </li>
              );
            })}
          </ul>
        )}
        <Paginador pagina={pag} alCambiar={setPagina} />
      </Tarjeta>
      {imprimiendo && (
        <DialogoImprimir modo={imprimiendo} empresa={empresa} negocio={negocio} hoy={datos.hoy} clientes={clientes} semanasIniciales={semanas} alCerrar={() => setImprimiendo(null)} />
      )}
    </div>
  );
}

const PESTANAS = [
  { clave: 'pendientes', titulo: 'Pendientes hoy' },
  { clave: 'todos', titulo: 'Todos' },
  { clave: 'atendidos', titulo: 'Atendidos hoy' },
] as const;

function Gestion({
  empresa,
  negocio,
  datos,
  pendientes,
  completa,
  puedeAnotar,
  alResumen,
}: {
  empresa: string;
  negocio: string;
  datos: ListaAtrasados;
  pendientes: Atrasado[];
  completa: boolean;
  puedeAnotar: boolean;
  alResumen(): void;
}) {
  const [buscar, setBuscar] = useState('');
  const [semanas, setSemanas] = useState('todos');
  const [clase, setClase] = useState('todas');
  const listaClientes = useClientes(empresa);
  const clasificaciones = useClasificaciones(empresa);
  const claseDe = new Map((listaClientes.data ?? []).map((c) => [c.id, c.clasificacionId ?? null]));
  const deClase = (c: Atrasado, k: string) => k === 'todas' || (k === 'sin' ? claseDe.get(c.id) == null : String(claseDe.get(c.id)) === k);
  const [pestana, setPestana] = useState<(typeof PESTANAS)[number]['clave']>('pendientes');
  const [pagina, setPagina] = useState(1);
  const [anotando, setAnotando] = useState<Atrasado | null>(null);
  const [imprimiendo, setImprimiendo] = useState<'reporte' | 'visitas' | null>(null);
  const g = datos.gestion_cobro;
  const hoy = datos.hoy;
  const texto = buscar.toLowerCase();
  const filtrados = pendientes.filter(
    (c) =>
      (texto === '' ||
        c.nombre.toLowerCase().includes(texto) ||
        (c.direccion ?? '').toLowerCase().includes(texto) ||
        (c.telefono ?? '').includes(buscar)) &&
      deClase(c, clase) &&
      reglas.coincideSemanas(semanas, c.semanas),
  );
  const atendidos = filtrados.filter((c) => reglas.atendidoHoy(c, hoy));
  const sinAtender = filtrados.filter((c) => !reglas.atendidoHoy(c, hoy));
  const deLaPestana = pestana === 'pendientes' ? sinAtender : pestana === 'atendidos' ? atendidos : filtrados;
  const pag = paginar(deLaPestana, pagina);
  const cierre = g
    ? new Intl.DateTimeFormat('es-MX', { hour: '2-digit', minute: '2-digit', hourCycle: 'h23', timeZone: g.zona_horaria }).format(new Date(g.cierre_en))
    : '';
  const vacio =
    pendientes.length === 0
      ? g?.abierta
        ? 'Todos cubrieron este cobro.'
        : 'No hay gestión activa en este momento.'
      : pestana === 'pendientes'
        ? 'Ya atendiste a todos en este grupo por hoy.'
        : 'Nadie en este grupo.';
  const exportar = () =>
    guardarXlsx(
      libroXlsx([hoja(reglas.filasAtrasados(deLaPestana, 'Gestión', `PENDIENTES DEL COBRO · ${g?.cobro ?? ''}`))]),
      `gestion_${hoy}.xlsx`,
    );
  const cambiar = (f: () => void) => {
    f();
    setPagina(1);
  };

  return (
    <div className="flex flex-col gap-4 p-4 md:p-6">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <div className="flex items-center gap-2">
          {completa && (
            <Boton variante="secundario" onClick={alResumen}>
              Resumen
            </Boton>
          )}
          <h2 className="text-base font-semibold">Gestión del cobro</h2>
        </div>
        <div className="flex flex-wrap gap-2">
          <Boton variante="secundario" icono={<FileText className="size-4" aria-hidden />} disabled={pendientes.length === 0} onClick={() => setImprimiendo('reporte')}>
            PDF
          </Boton>
          <Boton variante="secundario" icono={<Ticket className="size-4" aria-hidden />} disabled={pendientes.length === 0} onClick={() => setImprimiendo('visitas')}>
            Visitas
          </Boton>
          <Boton variante="secundario" icono={<Sheet className="size-4" aria-hidden />} disabled={pendientes.length === 0} onClick={exportar}>
            Excel
          </Boton>
        </div>
      </div>
      <Tarjeta className="p-3">
        {!g ? (
          <p className="text-sm">La gestión por pendientes requiere habilitar la actualización del servidor.</p>
        ) : g.abierta ? (
          <>
            <p className="text-sm font-semibold">{`Cobro del ${reglas.fechaCorta(g.cobro)} · ${pendientes.length} pendientes`}</p>
            <p className="text-xs text-texto-2">{`Incluye cobros sin registro y faltas manuales. Gestión hasta el ${reglas.fechaCorta(g.hasta)} a las ${cierre}.`}</p>
          </>
        ) : (
          <>
            <p className="text-sm font-semibold">Gestión semanal cerrada</p>
            <p className="text-xs text-texto-2">
              La próxima lista se activa al día siguiente del cobro. Las faltas y deudas anteriores se conservan en el resumen.
            </p>
          </>
        )}
      </Tarjeta>
      <div className="flex flex-col gap-2 sm:flex-row">
        <input
          type="search"
          aria-label="Buscar en la gestión"
          placeholder="Buscar nombre, teléfono…"
          value={buscar}
          onChange={(e) => cambiar(() => setBuscar(e.target.value))}
          className="h-10 w-full rounded-control border border-borde bg-superficie px-3 text-sm focus:border-acento focus:outline-none sm:flex-1"
        />
        <select
          aria-label="Filtrar por clasificación"
          value={clase}
          onChange={(e) => cambiar(() => setClase(e.target.value))}
          className="h-10 rounded-control border border-borde bg-superficie px-2 text-sm"
        >
          <option value="todas">{`Todas clasif. (${pendientes.length})`}</option>
          {(clasificaciones.data ?? []).map((k) => (
            <option key={k.id} value={String(k.id)}>{`${k.nombre} (${pendientes.filter((c) => claseDe.get(c.id) === k.id).length})`}</option>
          ))}
          <option value="sin">{`Sin clasificación (${pendientes.filter((c) => claseDe.get(c.id) == null).length})`}</option>
        </select>
        <select
          aria-label="Filtrar por semanas de atraso"
          value={semanas}
          onChange={(e) => cambiar(() => setSemanas(e.target.value))}
          className="h-10 rounded-control border border-borde bg-superficie px-2 text-sm"
        >
          {reglas.opcionesSemanas.map((o) => (
            <option key={o.clave} value={o.clave}>
              {`${o.etiqueta} (${pendientes.filter((c) => deClase(c, clase) && reglas.coincideSemanas(o.clave, c.semanas)).length})`}
            </option>
          ))}
        </select>
      </div>
      <div role="tablist" aria-label="Seguimiento de hoy" className="flex gap-1 border-b border-borde">
        {PESTANAS.map((p) => {
          const n = p.clave === 'pendientes' ? sinAtender.length : p.clave === 'atendidos' ? atendidos.length : filtrados.length;
          return (
            <button
              key={p.clave}
              type="button"
              role="tab"
              aria-selected={pestana === p.clave}
              onClick={() => cambiar(() => setPestana(p.clave))}
              className="-mb-px border-b-2 border-transparent px-3 py-2 text-sm text-texto-2 aria-selected:border-acento aria-selected:text-texto"
            >
              {`${p.titulo} (${n})`}
            </button>
          );
        })}
      </div>
      {deLaPestana.length === 0 ? (
        <p className="py-8 text-center text-sm text-texto-2">{vacio}</p>
      ) : (
        <ul aria-label="Pendientes del cobro" className="flex flex-col gap-2">
          {pag.items.map((c) => (
            <TarjetaPendiente key={c.id} cliente={c} hoy={hoy} codigoPais={datos.codigo_pais} puedeAnotar={puedeAnotar} alAnotar={() => setAnotando(c)} />
          ))}
        </ul>
      )}
      <Paginador pagina={pag} alCambiar={setPagina} />
      {imprimiendo && (
        <DialogoImprimir modo={imprimiendo} empresa={empresa} negocio={negocio} hoy={hoy} clientes={deLaPestana} semanasIniciales={semanas} alCerrar={() => setImprimiendo(null)} />
      )}
      {anotando && <DialogoAnotar empresa={empresa} cliente={anotando} hoy={hoy} alCerrar={() => setAnotando(null)} />}
    </div>
  );
}

function TarjetaPendiente({
  cliente: c,
  hoy,
  codigoPais,
  puedeAnotar,
  alAnotar,
}: {
  cliente: Atrasado;
  hoy: string;
  codigoPais: string;
  puedeAnotar: boolean;
  alAnotar(): void;
}) {
  const navegar = useNavigate();
  const cubeta = reglas.cubetaDeGestion(c.semanas);
  const promesa = c.gestion?.compromiso && c.gestion.compromiso >= hoy ? c.gestion.compromiso : null;
  const telefono = reglas.enlaceTelefono(c.telefono);
  const whatsapp = reglas.enlaceWhatsApp(c.telefono, codigoPais);
  const texto = reglas.textoGestion(c.gestion);
  return (
    <li>
      <Tarjeta className="flex flex-col gap-2 p-3 sm:flex-row sm:items-start">
        <div className="min-w-0 flex-1">
          <button
            type="button"
            onClick={() => navegar(`/clientes/${c.id}`, { state: { volver: '/atrasados' } })}
            className="text-left text-sm font-semibold hover:underline"
          >
            {c.nombre}
          </button>
          <div className="mt-1 flex flex-wrap gap-1 text-xs">
            <span className={`rounded-full px-1.5 py-0.5 ${c.estado_cobro === 'Falta' ? 'bg-red-100 text-red-800 dark:bg-red-950 dark:text-red-200' : 'bg-superficie-2 text-texto-2'}`}>
              {c.estado_cobro === 'Falta' ? 'Falta registrada' : 'Cobro sin registro'}
            </span>
            {c.semanas > 0 && (
              <span className={`rounded-full px-1.5 py-0.5 ${CLASES_CUBETA[cubeta.color]}`}>
                {`${reglas.periodosEnPalabras(c.semanas, c.frecuencia)} con falta`}
              </span>
            )}
            {reglas.atendidoHoy(c, hoy) && (
              <span className="rounded-full bg-green-100 px-1.5 py-0.5 text-green-800 dark:bg-green-950 dark:text-green-200">Atendido hoy</span>
            )}
            {promesa && (
              <span className="rounded-full bg-sky-100 px-1.5 py-0.5 text-sky-800 dark:bg-sky-950 dark:text-sky-200">{`Promesa ${reglas.fechaCorta(promesa)}`}</span>
            )}
          </div>
          <p className="mt-1 text-xs text-texto-2">
            {[c.telefono, c.direccion].filter(Boolean).join(' · ')}
          </p>
          <p className="text-xs text-texto-2">
            Último pago: {c.ultimo_pago ? `${reglas.fechaCorta(c.ultimo_pago)} (${reglas.formatoMoneda(c.ultimo_pago_monto)})` : 'nunca'}
          </p>
          {texto && <p className="mt-1 text-xs">{texto}</p>}
        </div>
        <div className="flex flex-col items-start gap-2 sm:items-end">
          <p className="text-sm cifras">
            <strong>{reglas.formatoMoneda(c.saldo)}</strong> <span className="text-xs text-texto-2">saldo actual</span>
            {c.atraso > 0 && <span className="text-xs text-texto-2">{` · atraso registrado ${reglas.formatoMoneda(c.atraso)}`}</span>}
          </p>
          <div className="flex gap-1">
            <Boton
              variante="secundario"
              aria-label={`Llamar a ${c.nombre}`}
              title={telefono === 'tel:' ? 'Abrir teléfono' : 'Llamar al cliente'}
              icono={<Phone className="size-4" aria-hidden />}
              onClick={() => abrirEnlace(telefono)}
            />
            <Boton
              variante="secundario"
              aria-label={`WhatsApp a ${c.nombre}`}
              title={whatsapp === 'whatsapp://' ? 'Abrir WhatsApp' : 'Mensaje por WhatsApp al cliente'}
              icono={<MessageCircle className="size-4" aria-hidden />}
              onClick={() => abrirEnlace(whatsapp)}
            />
            {puedeAnotar && (
              <Boton icono={<NotebookPen className="size-4" aria-hidden />} onClick={alAnotar}>
                Anotar
              </Boton>
            )}
          </div>
        </div>
      </Tarjeta>
    </li>
  );
}
