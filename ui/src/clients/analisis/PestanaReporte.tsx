// "Reporte": the records of the report range, its figures and the workbook export.
import { FileSpreadsheet } from 'lucide-react';
import { useMemo } from 'react';
import { nucleo, type DatosAnalisis, type RangoConsulta } from '../../common/nucleo';
import { Boton } from '../../common/ui/Boton';
import { guardarXlsx, libroXlsx, type CeldaXlsx } from '../../exchange/xlsx';
import { Mosaicos } from './piezas';
import { TablaRegistros } from './TablaRegistros';

export function exportarAnalisis(datos: DatosAnalisis, rango: RangoConsulta) {
  const libro = nucleo.libroDelAnalisis(datos, rango);
  const bytes = libroXlsx(libro.hojas.map((h) => ({ nombre: h.nombre, encabezados: h.encabezados, filas: h.filas as CeldaXlsx[][], dinero: h.dinero })));
  guardarXlsx(bytes, libro.archivo);
}

interface Props {
  datos: DatosAnalisis;
  rango: RangoConsulta;
  error: string | null;
  alVerTodo(): void;
}

export function PestanaReporte({ datos, rango, error, alVerTodo }: Props) {
  const reporte = useMemo(() => (error ? null : nucleo.reporteDelAnalisis(datos, rango)), [datos, rango, error]);
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <p className="text-xs font-semibold uppercase tracking-wide text-texto-2">Estado de movimientos</p>
          <h4 className="text-base font-semibold">Reporte del cliente</h4>
          {reporte && <p className="text-sm text-texto-2 cifras">{reporte.rango}</p>}
        </div>
        <Boton variante="secundario" icono={<FileSpreadsheet className="size-4" aria-hidden />} disabled={!!error} onClick={() => exportarAnalisis(datos, rango)}>
          Excel
        </Boton>
      </div>
      {error && <p className="rounded-control bg-aviso-suave px-3 py-2 text-sm text-aviso">{error}</p>}
      {reporte && (
        <>
          <Mosaicos mosaicos={reporte.mosaicos} />
          <div className="flex flex-wrap items-center justify-between gap-2">
            <h4 className="text-sm font-semibold cifras">{reporte.titulo}</h4>
            <Boton variante="enlace" onClick={alVerTodo}>
              Ver toda la historia
            </Boton>
          </div>
          <TablaRegistros key={`${rango.desde}|${rango.hasta}`} filas={reporte.filas} vacio={reporte.vacio || undefined} />
          <p className="text-xs text-texto-2">{reporte.nota}</p>
        </>
      )}
    </div>
  );
}
