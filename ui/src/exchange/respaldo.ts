// Backup archives: the member layout written by escribirZip and the checks that turn an
// archive's members back into backup data. The table members can be tens of megabytes,
// so they are parsed here with the platform's JSON reader and only what each turned out to
// be crosses into the rules module, which decides (revisarRespaldo).
import { nucleo, type MiembroTabla } from '../common/nucleo';

export type FilaRespaldo = Record<string, unknown>;

export interface RespaldoLeido {
  manifiesto: Record<string, unknown>;
  tablas: Record<string, FilaRespaldo[]>;
}

export class ErrorRespaldo extends Error {}

export const tablasRespaldo: readonly string[] = nucleo.tablasRespaldo;
export const tablasOpcionales: readonly string[] = nucleo.tablasOpcionales;

export function rutaDeTabla(tabla: string): string {
  return `tablas/${tabla}.json`;
}

// The members of a backup archive, in archive order: the manifest, then one compact JSON
// array per table.
export function miembrosDeRespaldo(
  resumen: Record<string, unknown>,
  tablas: Record<string, unknown[]>,
): { ruta: string; contenido: string }[] {
  return [
    { ruta: 'manifiesto.json', contenido: nucleo.manifiestoRespaldo(JSON.stringify(resumen)) },
    ...tablasRespaldo.map((t) => ({ ruta: rutaDeTabla(t), contenido: JSON.stringify(tablas[t] ?? []) })),
  ];
}

function analizar(texto: string): { ok: true; valor: unknown } | { ok: false } {
  try {
    return { ok: true, valor: JSON.parse(texto) };
  } catch {
    return { ok: false };
  }
}

export function leerRespaldo(miembros: Map<string, string>): RespaldoLeido {
  const formas: Record<string, MiembroTabla> = {};
  const tablas: Record<string, FilaRespaldo[]> = {};
  for (const tabla of tablasRespaldo) {
    const texto = miembros.get(rutaDeTabla(tabla));
    tablas[tabla] = [];
    if (texto === undefined) {
      formas[tabla] = { presente: false, valido: false, filas: 0 };
      continue;
    }
    const r = analizar(texto);
    const valido = r.ok && Array.isArray(r.valor);
    if (valido) tablas[tabla] = r.valor as FilaRespaldo[];
    formas[tabla] = { presente: true, valido, filas: valido ? (r.valor as unknown[]).length : 0 };
  }
  return { manifiesto: revisarLeido(miembros.get('manifiesto.json') ?? null, formas), tablas };
}

// The rules module decides from the manifest's text and what each table member turned out to
// be; the manifest comes back as written, with its members in their own order.
export function revisarLeido(textoManifiesto: string | null, formas: Record<string, MiembroTabla>): Record<string, unknown> {
  let manifiesto: Record<string, unknown>;
  try {
    manifiesto = nucleo.revisarRespaldo(textoManifiesto, formas) as Record<string, unknown>;
  } catch (e) {
    throw new ErrorRespaldo(e instanceof Error ? e.message : String(e));
  }
  const propio = textoManifiesto === null ? null : analizar(textoManifiesto);
  if (propio?.ok && propio.valor && typeof propio.valor === 'object') manifiesto = propio.valor as Record<string, unknown>;
  return manifiesto;
}
