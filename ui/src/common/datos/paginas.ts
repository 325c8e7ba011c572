// Reads a table answer page by page until a short page says the rows are over. There is no
// page cap: a caller that stopped early would hand on a partial result as if it were whole.
// A page that fails fails the whole read, saying how far it got.
import { reglasDeDatos } from './reglas';

export interface RespuestaDePagina {
  data: unknown[] | null;
  error: { code?: string; message?: string } | null;
  count?: number | null;
}

export interface Avance {
  leidos: number;
  total: number | null;  // the service's count, when it gave one
}

export interface OpcionesDeLectura {
  mensaje: string;  // the failure text when the service says nothing clearer
  pagina?: number;
  alAvanzar?: (a: Avance) => void;
}

export const PAGINA_DE_LECTURA = 1000;

const cifra = new Intl.NumberFormat('es-MX');
export const textoDeAvance = (a: Avance) =>
  a.total == null ? `Leyendo registros… ${cifra.format(a.leidos)}` : `Leyendo registros… ${cifra.format(a.leidos)} de ${cifra.format(a.total)}`;

// `pedir(desde, hasta, conTotal)` asks for rows desde..hasta (inclusive); conTotal is true on
// the first page only, so the count is taken once.
export async function leerTodasLasPaginas(
  pedir: (desde: number, hasta: number, conTotal: boolean) => PromiseLike<RespuestaDePagina>,
  { mensaje, pagina = PAGINA_DE_LECTURA, alAvanzar }: OpcionesDeLectura,
): Promise<Record<string, unknown>[]> {
  const filas: Record<string, unknown>[] = [];
  let total: number | null = null;
  for (let desde = 0; ; desde += pagina) {
    let r: RespuestaDePagina;
    try {
      r = await pedir(desde, desde + pagina - 1, desde === 0);
    } catch (e) {
      throw fallo({ code: '', message: e instanceof Error ? e.message : '' }, mensaje, filas.length, total);
    }
    if (r.error) throw fallo(r.error, mensaje, filas.length, total);
    if (desde === 0 && typeof r.count === 'number') total = r.count;
    const d = (r.data ?? []) as Record<string, unknown>[];
    for (const f of d) filas.push(f);
    alAvanzar?.({ leidos: filas.length, total: total == null ? null : Math.max(total, filas.length) });
    if (d.length < pagina) return filas;
  }
}

function fallo(error: { code?: string; message?: string }, mensaje: string, leidos: number, total: number | null) {
  const causa = reglasDeDatos.traducirErrorCliente(error, mensaje);
  if (leidos === 0) return new Error(causa);
  const hasta = total == null ? cifra.format(leidos) : `${cifra.format(leidos)} de ${cifra.format(total)}`;
  return new Error(`${causa} La lectura se interrumpió tras ${hasta} registros; no se usó un resultado incompleto.`);
}
