// The dialog "Análisis del cliente": one read of the client's whole history, explained by the
// rules in three tabs. A new read (a new generado_en) starts the dialog over.
import * as Tabs from '@radix-ui/react-tabs';
import { RefreshCw } from 'lucide-react';
import { useMemo, useState } from 'react';
import { nucleo, type DatosAnalisis, type RangoConsulta } from '../../common/nucleo';
import { Boton } from '../../common/ui/Boton';
import { Dialogo } from '../../common/ui/Dialogo';
import { CargandoCentrado } from '../../common/ui/Girador';
import { useAnalisis } from './api';
import { conversacionVacia, PestanaPreguntas, type Conversacion } from './PestanaPreguntas';
import { PestanaReporte } from './PestanaReporte';
import { PestanaResumen } from './PestanaResumen';
import { Chip } from './piezas';

export interface ClienteDelAnalisis {
  id: number;
  nombre: string;
}

interface Props {
  empresa: string;
  cliente: ClienteDelAnalisis | null;
  alCerrar(): void;
}

export function DialogoAnalisisCliente({ empresa, cliente, alCerrar }: Props) {
  const abierto = cliente != null;
  const titulo = cliente ? `Análisis del cliente ${cliente.nombre} · Folio ${cliente.id}` : 'Análisis del cliente';
  return (
    <Dialogo abierto={abierto} alCambiar={(v) => !v && alCerrar()} titulo={titulo} ancho="max-w-4xl">
      {cliente && <Cuerpo empresa={empresa} cliente={cliente} />}
    </Dialogo>
  );
}

function Cuerpo({ empresa, cliente }: { empresa: string; cliente: ClienteDelAnalisis }) {
  const consulta = useAnalisis(empresa, cliente.id, true);
  if (consulta.isPending) return <CargandoCentrado etiqueta="Consultando historial completo…" />;
  if (consulta.isError)
    return (
      <div className="flex flex-col items-start gap-3">
        <p role="alert" className="text-sm text-peligro">
          {consulta.error.message}
        </p>
        <Boton variante="secundario" ocupado={consulta.isFetching} onClick={() => void consulta.refetch()}>
          Reintentar consulta
        </Boton>
      </div>
    );
  return <Analisis key={consulta.data.generado_en} datos={consulta.data} actualizando={consulta.isFetching} alActualizar={() => void consulta.refetch()} />;
}

function Analisis({ datos, actualizando, alActualizar }: { datos: DatosAnalisis; actualizando: boolean; alActualizar(): void }) {
  const completa = useMemo(() => nucleo.historiaCompleta(datos), [datos]);
  const [rango, setRango] = useState<RangoConsulta>(completa);
  const [pestana, setPestana] = useState('resumen');
  const [conversacion, setConversacion] = useState<Conversacion>(conversacionVacia);
  const resumen = useMemo(() => nucleo.resumenDelAnalisis(datos), [datos]);
  const error = nucleo.revisarRangoDelReporte(rango, datos.hoy);

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <Chip tono="neutro">Análisis por reglas</Chip>
        <Boton variante="secundario" className="h-8" aria-label="Actualizar análisis" ocupado={actualizando} icono={<RefreshCw className="size-4" aria-hidden />} onClick={alActualizar}>
          Actualizar
        </Boton>
      </div>
      <p className="text-xs text-texto-2">Historial completo · Escribe las fechas en tu pregunta para consultar un periodo.</p>
      {error && <p className="rounded-control bg-aviso-suave px-3 py-2 text-sm text-aviso">{error}</p>}
      <Tabs.Root value={pestana} onValueChange={setPestana}>
        <Tabs.List aria-label="Análisis" className="flex gap-1 overflow-x-auto border-b border-borde">
          {[
            ['resumen', 'Resumen'],
            ['preguntas', 'Preguntas'],
            ['reporte', 'Reporte'],
          ].map(([valor, texto]) => (
            <Tabs.Trigger
              key={valor}
              value={valor}
              className="-mb-px whitespace-nowrap border-b-2 border-transparent px-3 py-2 text-sm font-medium text-texto-2 hover:text-texto data-[state=active]:border-acento data-[state=active]:text-texto"
            >
              {texto}
            </Tabs.Trigger>
          ))}
        </Tabs.List>
        <Tabs.Content value="resumen" className="pt-3 focus-visible:outline-none">
          <PestanaResumen resumen={resumen} />
        </Tabs.Content>
        <Tabs.Content value="preguntas" className="pt-3 focus-visible:outline-none">
          <PestanaPreguntas
            datos={datos}
            rango={rango}
            rangoInvalido={!!error}
            conversacion={conversacion}
            alCambiar={setConversacion}
            alVerReporte={(r) => {
              setRango(r);
              setPestana('reporte');
            }}
          />
        </Tabs.Content>
        <Tabs.Content value="reporte" className="pt-3 focus-visible:outline-none">
          <PestanaReporte datos={datos} rango={rango} error={error} alVerTodo={() => setRango(completa)} />
        </Tabs.Content>
      </Tabs.Root>
      <p className="border-t border-borde pt-2 text-[11px] text-texto-2">{nucleo.pieDelAnalisis(datos)}</p>
    </div>
  );
}
