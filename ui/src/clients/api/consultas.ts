// The client views as cached reads (fresh 30 s, read again on focus or when an operation marks
// them stale). The file is not read while no client is chosen.
import { useInfiniteQuery, useQuery, type InfiniteData } from '@tanstack/react-query';
import { claves } from '../../common/datos/claves';
import { hoyLocal } from '../../common/fechas';
import {
  cargarArchivoCliente,
  cargarClasificaciones,
  cargarClientes,
  cargarDesglose,
  cargarExpediente,
  cargarMovimientosAnteriores,
  type ArchivoCliente,
  type CursorExpediente,
  type PaginaDeMovimientos,
} from './lecturas';

export function useClientes(empresa: string) {
  return useQuery({ queryKey: claves.clientes(empresa), queryFn: () => cargarClientes(empresa) });
}

export function useClasificaciones(empresa: string) {
  return useQuery({ queryKey: claves.clasificaciones(empresa), queryFn: () => cargarClasificaciones(empresa) });
}

export function useExpediente(empresa: string, cliente: number | null) {
  return useQuery({
    queryKey: claves.expediente(empresa, cliente ?? 0),
    queryFn: () => cargarExpediente(empresa, cliente as number),
    enabled: cliente !== null,
  });
}

// The client file screen's read: the first page (client, credits, figures, latest movements),
// then older movements page by page on demand. A variant of the file's key, so whatever marks
// the file stale reads it again.
export function useArchivoCliente(empresa: string, cliente: number) {
  const hoy = hoyLocal();
  return useInfiniteQuery<PaginaDeMovimientos, Error, ArchivoCliente, ReturnType<typeof claves.expedientePorPaginas>, CursorExpediente | null>({
    queryKey: claves.expedientePorPaginas(empresa, cliente, hoy),
    queryFn: ({ pageParam }) =>
      pageParam ? cargarMovimientosAnteriores(empresa, cliente, pageParam) : cargarArchivoCliente(empresa, cliente, hoy),
    initialPageParam: null,
    getNextPageParam: (ultima) => ultima.movimientosAntes ?? undefined,
    select: archivoDePaginas,
  });
}

// The file with every loaded movement, in order (one function, so the view is kept between
// renders while the pages stay the same).
function archivoDePaginas(d: InfiniteData<PaginaDeMovimientos, CursorExpediente | null>): ArchivoCliente {
  const primera = d.pages[0] as ArchivoCliente;
  const ultima = d.pages[d.pages.length - 1];
  return { ...primera, movimientos: d.pages.flatMap((p) => p.movimientos), movimientosAntes: ultima.movimientosAntes };
}

// A record's period breakdown for the movement dialog: a variant of the file, read again with it.
export function useDesglose(empresa: string, cliente: number, registro: number) {
  return useQuery({
    queryKey: [...claves.expediente(empresa, cliente), 'desglose', registro],
    queryFn: () => cargarDesglose(empresa, cliente, registro),
  });
}
