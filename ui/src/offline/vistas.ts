// The cached views an upload of captures makes stale: the client list, every client file of the
// business, the special lists, the dashboard, the late list and the payment histories. Keys
// begin with the view's name and the business, so one prefix reaches every variant.
import type { QueryClient } from '@tanstack/react-query';

export function vistasTrasSubida(empresa: string): (readonly unknown[])[] {
  return [
    ['clientes', empresa],
    ['expediente', empresa],
    ['listas-especiales', empresa],
    ['dashboard', empresa],
    ['atrasados', empresa],
    ['historiales', empresa],
  ];
}

export async function marcarVistasTrasSubida(cache: QueryClient, empresa: string): Promise<void> {
  await Promise.all(vistasTrasSubida(empresa).map((queryKey) => cache.invalidateQueries({ queryKey })));
}
