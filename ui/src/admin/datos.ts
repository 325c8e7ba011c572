// The administration reads as cached views, and the settings save shared by every card of
// the "Negocio" and "Cobranza" tabs.
import { useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useCallback, useState } from 'react';
import { toast } from 'sonner';
import { useSesion } from '../session/sesion';
import { cargarAjustes, cargarClasificaciones, cargarInvitaciones, cargarUsuarios, FalloAdministracion, guardarAjustes, type Ajustes } from './api';
import { reglas } from './reglas';

// Every administration view starts with this name and the business.
export const VISTA_ADMINISTRACION = 'administracion';
export const clavesAdmin = {
  ajustes: (empresa: string) => [VISTA_ADMINISTRACION, empresa, 'ajustes'] as const,
  usuarios: (empresa: string) => [VISTA_ADMINISTRACION, empresa, 'usuarios'] as const,
  invitaciones: (empresa: string) => [VISTA_ADMINISTRACION, empresa, 'invitaciones'] as const,
  clasificaciones: (empresa: string) => [VISTA_ADMINISTRACION, empresa, 'clasificaciones'] as const,
  bitacora: (empresa: string, filtro: unknown) => [VISTA_ADMINISTRACION, empresa, 'bitacora', filtro] as const,
};

export function textoDeError(e: unknown, fijo = 'No se pudo completar.'): string {
  if (e instanceof FalloAdministracion) return e.message;
  return reglas.falloDeAdministracion(e instanceof Error ? e.message : null, fijo);
}

export function useEmpresaActual(): string {
  const { actual } = useSesion();
  return actual?.empresa.id ?? '';
}

export function useAjustes() {
  const empresa = useEmpresaActual();
  // Read once per business: a form being typed into is never rebuilt by a background read.
  return useQuery({
    queryKey: clavesAdmin.ajustes(empresa),
    queryFn: () => cargarAjustes(empresa),
    enabled: !!empresa,
    staleTime: Infinity,
    refetchOnWindowFocus: false,
  });
}

export function useUsuarios() {
  const empresa = useEmpresaActual();
  return useQuery({ queryKey: clavesAdmin.usuarios(empresa), queryFn: () => cargarUsuarios(empresa), enabled: !!empresa });
}

export function useInvitaciones() {
  const empresa = useEmpresaActual();
  return useQuery({ queryKey: clavesAdmin.invitaciones(empresa), queryFn: () => cargarInvitaciones(empresa), enabled: !!empresa });
}

export function useClasificacionesAdmin() {
  const empresa = useEmpresaActual();
  return useQuery({ queryKey: clavesAdmin.clasificaciones(empresa), queryFn: () => cargarClasificaciones(empresa), enabled: !!empresa });
}

// Marks stale every cached read except the administration ones (they were just answered).
export async function refrescarLoDemas(cache: QueryClient): Promise<void> {
  await cache.invalidateQueries({ predicate: (q) => q.queryKey[0] !== VISTA_ADMINISTRACION });
}

export interface Guardado {
  guardando: boolean;
  error: string | null;
  limpiarError(): void;
  // Sends only the fields that differ from the loaded record; resolves with the new record,
  // or null when nothing was sent or the save failed (the error line then says why).
  guardar(cambios: Record<string, unknown>, exito?: string): Promise<Ajustes | null>;
}

export function useGuardarAjustes(): Guardado {
  const empresa = useEmpresaActual();
  const cache = useQueryClient();
  const { recargar } = useSesion();
  const [guardando, setGuardando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const guardar = useCallback(
    async (cambios: Record<string, unknown>, exito = 'Cambios guardados.') => {
      const cargado = cache.getQueryData<Ajustes>(clavesAdmin.ajustes(empresa));
      if (!cargado) return null;
      const diferencia = reglas.cambiosDeAjustes(cargado, cambios) as Record<string, unknown>;
      if (Object.keys(diferencia).length === 0) {
        toast.info('No hay cambios que guardar.');
        return null;
      }
      setGuardando(true);
      setError(null);
      try {
        const nuevo = await guardarAjustes(empresa, diferencia);
        cache.setQueryData(clavesAdmin.ajustes(empresa), nuevo);
        await refrescarLoDemas(cache);
        await recargar(true);
        toast.success(exito);
        return nuevo;
      } catch (e) {
        setError(textoDeError(e, 'No se pudieron guardar los ajustes.'));
        // Whatever the outcome was, the record on screen is read again, never assumed.
        void cache.invalidateQueries({ queryKey: clavesAdmin.ajustes(empresa) });
        return null;
      } finally {
        setGuardando(false);
      }
    },
    [cache, empresa, recargar],
  );
  return { guardando, error, limpiarError: () => setError(null), guardar };
}
