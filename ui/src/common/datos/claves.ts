// Every cached view of the interface and its key. A key always starts with the view's name and
// the business, so marking a view stale for a business reaches every variant of it (a week of
// the dashboard, a page of a history...), and screens build their keys here only.
export const VISTAS = [
  'clientes',
  'clasificaciones',
  'expediente',
  'listas-especiales',
  'atrasados',
  'dashboard',
  'turno',
  'caja',
  'finanzas',
  'informes',
  'historiales',
] as const;

export type Vista = (typeof VISTAS)[number];
export type ClaveDeVista = readonly [Vista, string, ...unknown[]];

function clave(vista: Vista) {
  return (empresa: string, ...detalle: unknown[]): ClaveDeVista => [vista, empresa, ...detalle];
}

export const claves = {
  clientes: clave('clientes'),
  clasificaciones: clave('clasificaciones'),
  expediente: (empresa: string, cliente: number | string): ClaveDeVista => ['expediente', empresa, Number(cliente)],
  // The file read in pages (its figures counted up to `hoy`): a variant of the file, so marking
  // the file stale reaches it.
  expedientePorPaginas: (empresa: string, cliente: number | string, hoy: string): ClaveDeVista => [
    'expediente',
    empresa,
    Number(cliente),
    'paginas',
    hoy,
  ],
  listasEspeciales: clave('listas-especiales'),
  atrasados: clave('atrasados'),
  dashboard: clave('dashboard'),
  turno: clave('turno'),
  caja: clave('caja'),
  finanzas: clave('finanzas'),
  informes: clave('informes'),
  historiales: clave('historiales'),
};

// What every operation on a client marks stale when it succeeds: the client list, that client's
// file, the special lists and the late-client list. Operations add their own further views.
export function recargasDeCliente(empresa: string, cliente: number | string): ClaveDeVista[] {
  return [claves.clientes(empresa), claves.expediente(empresa, cliente), claves.listasEspeciales(empresa), claves.atrasados(empresa)];
}
