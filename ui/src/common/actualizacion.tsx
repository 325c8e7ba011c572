import { createContext, useContext } from 'react';
import { toast } from 'sonner';

// The manual update check of the user menu. The update module provides it through
// ContextoActualizacion at the interface's root; until then the entry says so.
export interface BusquedaDeActualizacion {
  buscando: boolean;
  buscar(): void;
}

export const ContextoActualizacion = createContext<BusquedaDeActualizacion | null>(null);

const sinModulo: BusquedaDeActualizacion = {
  buscando: false,
  buscar: () => toast.info('La búsqueda de actualizaciones todavía se está construyendo.'),
};

export function useBusquedaDeActualizacion(): BusquedaDeActualizacion {
  return useContext(ContextoActualizacion) ?? sinModulo;
}
