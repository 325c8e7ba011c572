// The file of one client: header with its state and rating, banners, the delivery payments of
// this period and the tabs Resumen / Créditos / Bitácora / Acciones. It is read in pages: the
// figures that count the whole history come with the first page, worked out by the service
// with the same rules; older movements load on demand.
import * as Tabs from '@radix-ui/react-tabs';
import { AbonosDeEntrega } from './AbonosDeEntrega';
import { ArrowLeft, LineChart, PauseCircle, Pencil } from 'lucide-react';
import { useMemo, useState, type ReactNode } from 'react';
import { hoyLocal } from '../../common/fechas';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { CargandoCentrado } from '../../common/ui/Girador';
import { DialogoAnalisisCliente } from '../analisis';
import type { Membresia } from '../../session/tipos';
import { useArchivoCliente } from '../api/consultas';
import { CLIENTE_INEXISTENTE, type ArchivoCliente } from '../api/lecturas';
import type { ClienteConCreditos } from '../api/tipos';
import { reglas } from '../reglas';
import { Insignia, tonoDeCalificacion, tonoDeEstado } from './Insignia';
import { PestanaBitacora, type MovimientosDelArchivo } from './PestanaBitacora';
import { PestanaCreditos } from './PestanaCreditos';
import { PestanaResumen } from './PestanaResumen';

export interface PiezasExpediente {
  // The "Editar" view that replaces the tabs; it calls `listo` after a save or on "Volver".
  edicion?(expediente: ClienteConCreditos, listo: () => void): ReactNode;
  acciones?(expediente: ClienteConCreditos): ReactNode;
  accionDeCredito?(expediente: ClienteConCreditos): (credito: ClienteConCreditos['disposiciones'][number]) => ReactNode;
  verRegistro?(expediente: ClienteConCreditos, registro: number): void;
}

interface Props {
  miembro: Membresia;
  id: number;
  alVolver(): void;
  // Opened from another screen: the back action is shown on wide windows too.
  conRegreso?: boolean;
  piezas?: PiezasExpediente;
}

export function ExpedienteCliente({ miembro, id, alVolver, conRegreso = false, piezas = {} }: Props) {
  const consulta = useArchivoCliente(miembro.empresa.id, id);
  if (consulta.isPending) return <CargandoCentrado etiqueta="Cargando expediente" />;
  // A file already read stays on screen when a later read fails (older movements, a re-read).
  if (!consulta.data) {
    const mensaje = consulta.error?.message ?? '';
    const texto = mensaje === CLIENTE_INEXISTENTE ? 'No se encontró el cliente.' : mensaje;
    return (
      <div className="flex flex-col gap-3 p-4">
        <BotonVolver alVolver={alVolver} siempre={conRegreso} />
        <Alerta texto={texto} />
      </div>
    );
  }
  const movimientos: MovimientosDelArchivo = {
    hayMas: consulta.hasNextPage,
    cargando: consulta.isFetchingNextPage,
    error: consulta.isFetchNextPageError ? (consulta.error?.message ?? null) : null,
    cargarMas: () => void consulta.fetchNextPage(),
  };
  const reLectura = consulta.isRefetchError ? `No se pudo actualizar el expediente: ${consulta.error?.message ?? ''}` : null;
  return (
    <Contenido
      expediente={consulta.data}
      movimientos={movimientos}
      reLectura={reLectura}
      miembro={miembro}
      alVolver={alVolver}
      conRegreso={conRegreso}
      piezas={piezas}
    />
  );
}

function BotonVolver({ alVolver, siempre }: { alVolver(): void; siempre: boolean }) {
  return (
    <Boton variante="fantasma" className={`h-8 self-start px-2 ${siempre ? '' : 'md:hidden'}`} icono={<ArrowLeft className="size-4" aria-hidden />} onClick={alVolver}>
      {siempre ? 'Volver' : 'Clientes'}
    </Boton>
  );
}

function Contenido({
  expediente,
  movimientos,
  reLectura,
  miembro,
  alVolver,
  conRegreso,
  piezas,
}: {
  expediente: ArchivoCliente;
  movimientos: MovimientosDelArchivo;
  reLectura: string | null;
  miembro: Membresia;
  alVolver(): void;
  conRegreso: boolean;
  piezas: PiezasExpediente;
}) {
  const { cliente } = expediente;
  const empresa = miembro.empresa;
  const [editando, setEditando] = useState(false);
  const [pestana, setPestana] = useState('resumen');
  const [analizando, setAnalizando] = useState(false);
  const hoy = hoyLocal();
  // Ratings, account figures and delivery payments count every record: the service's.
  const figuras = useMemo(
    () => ({
      ...expediente.figuras,
      ritmo: reglas.ritmoDelCliente(cliente, expediente.disposiciones, empresa.diaCobro, hoy),
      avisos: reglas.avisosDelExpediente(cliente, hoy),
    }),
    [expediente, cliente, hoy, empresa.diaCobro],
  );
  const { calificaciones: cal, avisos } = figuras;
  const verRegistro = piezas.verRegistro ? (r: number) => piezas.verRegistro!(expediente, r) : undefined;

  return (
    <div className="flex flex-col gap-4 p-4 md:p-6">
      <BotonVolver alVolver={alVolver} siempre={conRegreso} />
      <Alerta texto={reLectura} />
      <header className="flex flex-col gap-3">
        <div className="flex flex-wrap items-start justify-between gap-3">
          <div className="min-w-0">
            <h2 className="text-xl font-semibold break-words">{cliente.nombre}</h2>
            <p className="mt-0.5 text-sm text-texto-2 cifras">
              Folio {cliente.id} · Cobro {cliente.frecuenciaPago.toLowerCase()}
            </p>
          </div>
          <div className="flex items-center gap-3">
            {cliente.estadoCredito === 'Activo' && (
              <div className="rounded-control border border-borde bg-superficie px-3 py-1.5 text-right">
                <p className="text-[11px] text-texto-2">Próximo cobro</p>
                <p className="text-sm font-semibold cifras">{reglas.fechaCorta(cliente.proximaFecha)}</p>
              </div>
            )}
            <Boton variante="secundario" icono={<LineChart className="size-4" aria-hidden />} onClick={() => setAnalizando(true)}>
              Analizar cliente
            </Boton>
            {piezas.edicion && (
              <Boton
                variante="secundario"
                icono={editando ? <ArrowLeft className="size-4" aria-hidden /> : <Pencil className="size-4" aria-hidden />}
                onClick={() => setEditando((e) => !e)}
              >
                {editando ? 'Volver' : 'Editar'}
              </Boton>
            )}
          </div>
        </div>
        <div className="flex flex-wrap gap-2">
          <Insignia tono={tonoDeEstado(cliente.estadoCredito)}>{reglas.etiquetaDe(reglas.estadosCliente, cliente.estadoCredito)}</Insignia>
          <Insignia tono={tonoDeCalificacion(cal.actual.tono)}>
            {cal.actual.tono === 'nuevo' ? 'NUEVO (sin historial)' : `Calificación: ${cal.actual.texto}`}
          </Insignia>
          {cal.anterior && <Insignia tono="neutro">{`Historial anterior: ${cal.anterior.texto}`}</Insignia>}
        </div>
      </header>

      <DialogoAnalisisCliente empresa={empresa.id} cliente={analizando ? { id: cliente.id, nombre: cliente.nombre } : null} alCerrar={() => setAnalizando(false)} />

      {avisos.pausadoHasta && (
        <Banda tono="info">
          <PauseCircle className="size-4 shrink-0" aria-hidden />
          <span>
            Cobros pausados hasta <strong>{reglas.fechaCorta(avisos.pausadoHasta)}</strong>
            {avisos.motivoPausa ? ` · ${avisos.motivoPausa}` : ''}
          </span>
        </Banda>
      )}
      {avisos.buro && <Banda tono="aviso">{avisos.buro}</Banda>}
      {avisos.liquidado && <Banda tono="neutro">{avisos.liquidado}</Banda>}

      <AbonosDeEntrega abonos={figuras.abonos} alVer={verRegistro} />

      {editando && piezas.edicion ? (
        piezas.edicion(expediente, () => setEditando(false))
      ) : (
        <Tabs.Root value={pestana} onValueChange={setPestana}>
          <Tabs.List aria-label="Expediente" className="flex gap-1 overflow-x-auto border-b border-borde">
            {[
              ['resumen', 'Resumen'],
              ['creditos', 'Créditos'],
              ['bitacora', 'Bitácora'],
              ...(piezas.acciones ? [['acciones', 'Acciones']] : []),
            ].map(([valor, titulo]) => (
              <Tabs.Trigger
                key={valor}
                value={valor}
                className="-mb-px whitespace-nowrap border-b-2 border-transparent px-3 py-2 text-sm font-medium text-texto-2 hover:text-texto data-[state=active]:border-acento data-[state=active]:text-texto"
              >
                {titulo}
              </Tabs.Trigger>
            ))}
          </Tabs.List>
          <Tabs.Content value="resumen" className="pt-4 focus-visible:outline-none">
            <PestanaResumen
              cliente={cliente}
              indicadores={figuras.indicadores}
              calificaciones={cal}
              ritmo={figuras.ritmo}
              alElegirRegistro={verRegistro}
            />
          </Tabs.Content>
          <Tabs.Content value="creditos" className="pt-4 focus-visible:outline-none">
            <PestanaCreditos disposiciones={expediente.disposiciones} accion={piezas.accionDeCredito?.(expediente)} />
          </Tabs.Content>
          <Tabs.Content value="bitacora" className="pt-4 focus-visible:outline-none">
            <PestanaBitacora movimientos={expediente.movimientos} anteriores={movimientos} />
          </Tabs.Content>
          {piezas.acciones && (
            <Tabs.Content value="acciones" className="pt-4 focus-visible:outline-none">
              {piezas.acciones(expediente)}
            </Tabs.Content>
          )}
        </Tabs.Root>
      )}
    </div>
  );
}

const bandas = {
  info: 'border-info/30 bg-info-suave text-info',
  aviso: 'border-aviso/30 bg-aviso-suave text-aviso',
  neutro: 'border-borde bg-superficie-2 text-texto-2',
} as const;

function Banda({ tono, children }: { tono: keyof typeof bandas; children: ReactNode }) {
  return <div className={`flex items-center gap-2 rounded-control border px-3 py-2 text-sm ${bandas[tono]}`}>{children}</div>;
}
