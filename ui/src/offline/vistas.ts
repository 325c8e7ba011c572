// The cached views an upload of captures makes stale: the client list, every client file of the
// business, the special lists, the dashboard, the late list and the payment histories. A key
// begins with the view's name and the business, so each of these reaches every variant.
import type { QueryClient } from '@tanstack/react-query';
import { claves, type ClaveDeVista } from '../common/datos/claves';

export function vistasTrasSubida(empresa: string): ClaveDeVista[] {
  return [
    claves.clientes(empresa),
    ['expediente', empresa], // every client file of the business
    claves.listasEspeciales(empresa),
    claves.dashboard(empresa),
    claves.atrasados(empresa),
    claves.historiales(empresa),
  ];
}

export async function marcarVistasTrasSubida(cache: QueryClient, empresa: string): Promise<void> {
  await Promise.all(vistasTrasSubida(empresa).map((queryKey) => cache.invalidateQueries({ queryKey })));
}
