// The workbook of the history screen: one client alone, or the groups of the filtered list.
import { toast } from 'sonner';
import { nucleo, type Clasificacion, type ClienteResumen, type DatosHistorial } from '../../common/nucleo';
import { guardarXlsx, paqueteXlsx } from '../../exchange/xlsx';

interface Pedido {
  datos: DatosHistorial;
  solo: boolean;  // one client without "Exportar todos"
  clasificaciones: Clasificacion[];
  clasificacionId: number | null;
}

export function exportarHistorial({ datos, solo, clasificaciones, clasificacionId }: Pedido) {
  if (datos.clientes.length === 0) {
    toast.warning('No hay clientes que coincidan con el filtro actual para exportar.');
    return;
  }
  try {
    const libro = solo
      ? nucleo.libroHistorial(datos)
      : nucleo.libroHistoriales(datos, nucleo.gruposDeHistorial(datos.clientes, clasificaciones, clasificacionId));
    if (libro.vacio) {
      toast.warning('No hay fechas ni cobros en ese periodo para exportar.');
      return;
    }
    guardarXlsx(paqueteXlsx(libro.hojas), libro.archivo);
    toast.success(solo ? `Excel de ${datos.clientes[0]!.nombre} descargado.` : `Excel generado (${libro.hojas.length} hoja(s)).`);
  } catch (e) {
    toast.error(e instanceof Error && e.message ? e.message : 'No se pudo generar el archivo Excel.');
  }
}

// Which clients an export covers: the filtered list in the joint view, with "Exportar todos"
// or without a chosen client; else the chosen one. In the individual view without a
// classification, every client that matches the search whatever its state.
export function clientesAExportar(o: {
  todos: ClienteResumen[];
  filtrados: ClienteResumen[];
  elegido: ClienteResumen | null;
  vistaTodos: boolean;
  exportarTodos: boolean;
  busqueda: string;
  clasificacionId: number | null;
}): { clientes: ClienteResumen[]; solo: boolean } {
  if (!o.vistaTodos && !o.exportarTodos && o.elegido) return { clientes: [o.elegido], solo: true };
  if (!o.vistaTodos && o.clasificacionId == null)
    return { clientes: nucleo.filtrarClientesHistorial(o.todos, o.busqueda, 'Todos', null), solo: false };
  return { clientes: o.filtrados, solo: false };
}
