import type { SupabaseClient } from '@supabase/supabase-js';
import { nucleo } from '../common/nucleo';
import type { Empresa, Membresia, Rol } from './tipos';

export const COLUMNAS_MIEMBROS =
  'rol, usuario, nombre_completo, permisos, empresa:empresas(id, nombre, codigo, negocio_nombre, dia_cobro, zona_horaria, moneda, formas_pago, periodo_inicio, periodo_inicio_anterior, periodo_cambio_desde, pago_sugerido, negocio_logo_url)';

type Fila = Record<string, unknown>;

function texto(v: unknown): string | null {
  if (v === null || v === undefined) return null;
  return String(v);
}

// Numeric texts from the service are read as numbers.
function numero(v: unknown): number | null {
  if (v === null || v === undefined || v === '') return null;
  const n = typeof v === 'number' ? v : Number(v);
  return Number.isFinite(n) ? n : null;
}

export function empresaDeFila(fila: Fila): Empresa {
  const formas = Array.isArray(fila.formas_pago) ? fila.formas_pago.map(String).filter((f) => f.trim()) : [];
  return {
    id: String(fila.id),
    nombre: texto(fila.nombre) ?? '',
    codigo: texto(fila.codigo) ?? '',
    negocioNombre: texto(fila.negocio_nombre),
    diaCobro: numero(fila.dia_cobro) ?? 6,
    zonaHoraria: texto(fila.zona_horaria) || null,
    moneda: texto(fila.moneda) || 'MXN',
    formasPago: formas.length ? formas : ['Efectivo'],
    periodo: {
      inicio: numero(fila.periodo_inicio) ?? 4,
      anterior: numero(fila.periodo_inicio_anterior),
      cambioDesde: texto(fila.periodo_cambio_desde) || null,
    },
    pagoSugerido: numero(fila.pago_sugerido) ?? 250,
    logoRuta: texto(fila.negocio_logo_url) || null,
  };
}

// A row whose business the user can no longer read (null embed) is left out.
export function membresiaDeFila(fila: Fila): Membresia | null {
  const empresa = fila.empresa;
  if (!empresa || typeof empresa !== 'object' || Array.isArray(empresa)) return null;
  return {
    rol: String(fila.rol) as Rol,
    usuario: texto(fila.usuario) ?? '',
    nombreCompleto: texto(fila.nombre_completo),
    permisos: Array.isArray(fila.permisos) ? fila.permisos.map(String) : [],
    empresa: empresaDeFila(empresa as Fila),
  };
}

export function nombreDeEmpresa(empresa: Pick<Empresa, 'negocioNombre' | 'nombre'>): string {
  return empresa.negocioNombre?.trim() ? empresa.negocioNombre : empresa.nombre;
}

export function tienePermiso(membresia: Membresia | null | undefined, clave: string): boolean {
  if (!membresia) return false;
  if (membresia.rol === 'administrador') return true;
  return membresia.permisos.includes(clave);
}

// The labels are the rules module's, shared with the service and the activity log.
export const etiquetasRol = nucleo.etiquetasRol as Record<Rol, string>;
export const etiquetasPermiso: Record<string, string> = nucleo.etiquetasPermiso;

// Reads the user's active memberships. The caller registers the device afterwards.
export async function leerMembresias(cliente: SupabaseClient, usuarioId: string): Promise<Membresia[]> {
  const { data, error } = await cliente
    .from('miembros')
    .select(COLUMNAS_MIEMBROS)
    .eq('user_id', usuarioId)
    .eq('estado', 'activo');
  if (error) throw new Error('No se pudieron cargar tus empresas.');
  return ((data ?? []) as Fila[]).map(membresiaDeFila).filter((m): m is Membresia => m !== null);
}

export function fijarMonedaDe(membresia: Membresia | null): void {
  nucleo.fijarMoneda(membresia ? membresia.empresa.moneda : null);
}
