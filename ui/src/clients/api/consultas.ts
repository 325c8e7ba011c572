// The client views as cached reads (fresh 30 s, read again on focus or when an operation marks
// them stale). The file is not read while no client is chosen.
import { useQuery } from '@tanstack/react-query';
import { claves } from '../../common/datos/claves';
import { cargarClasificaciones, cargarClientes, cargarExpediente } from './lecturas';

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
