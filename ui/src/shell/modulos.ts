import {
  ArrowDownToLine,
  ArrowUpFromLine,
  BarChart3,
  Clock,
  HandCoins,
  History,
  LayoutDashboard,
  LockKeyhole,
  Settings,
  Users,
  Wallet,
  type LucideIcon,
} from 'lucide-react';
import type { Rol } from '../session/tipos';

export type ClaveModulo =
  | 'dashboard'
  | 'cobranza'
  | 'atrasados'
  | 'turno'
  | 'clientes'
  | 'historiales'
  | 'informes'
  | 'caja'
  | 'importar'
  | 'exportar'
  | 'administracion';

export interface Modulo {
  clave: ClaveModulo;
  titulo: string;
  ruta: string;
  icono: LucideIcon;
  soloAdministrador: boolean;
}

export interface Grupo {
  titulo: string;
  modulos: Modulo[];
}

const m = (clave: ClaveModulo, titulo: string, ruta: string, icono: LucideIcon, soloAdministrador = false): Modulo => ({
  clave,
  titulo,
  ruta,
  icono,
  soloAdministrador,
});

// The modules in their groups, in display order.
export const GRUPOS: readonly Grupo[] = [
  {
    titulo: 'Operación',
    modulos: [
      m('dashboard', 'Dashboard', '/', LayoutDashboard),
      m('cobranza', 'Cobranza', '/cobranza', HandCoins),
      m('atrasados', 'Atrasados', '/atrasados', Clock),
      m('turno', 'Cerrar turno', '/turno', LockKeyhole),
    ],
  },
  {
    titulo: 'Clientes',
    modulos: [m('clientes', 'Clientes', '/clientes', Users), m('historiales', 'Historiales', '/historiales', History)],
  },
  {
    titulo: 'Análisis',
    modulos: [m('informes', 'Informes', '/informes', BarChart3), m('caja', 'Caja / Finanzas', '/caja', Wallet)],
  },
  {
    titulo: 'Base de datos',
    modulos: [
      m('importar', 'Importar', '/importar', ArrowDownToLine, true),
      m('exportar', 'Exportar', '/exportar', ArrowUpFromLine, true),
    ],
  },
  { titulo: 'Sistema', modulos: [m('administracion', 'Administración', '/administracion', Settings, true)] },
];

export const MODULOS: readonly Modulo[] = GRUPOS.flatMap((g) => g.modulos);

// The bottom bar of narrow windows, in this order.
export const ACCESO_RAPIDO: readonly ClaveModulo[] = ['dashboard', 'cobranza', 'atrasados', 'historiales'];

export const TITULO_SIN_MODULO = 'Tandara';

export function modulo(clave: ClaveModulo): Modulo {
  return MODULOS.find((x) => x.clave === clave)!;
}

// The first module whose route is the path, or (other than "/") a prefix of it up to a "/".
export function moduloDeRuta(ruta: string): Modulo | null {
  return MODULOS.find((x) => x.ruta === ruta || (x.ruta !== '/' && ruta.startsWith(`${x.ruta}/`))) ?? null;
}

export function tituloDeRuta(ruta: string): string {
  return moduloDeRuta(ruta)?.titulo ?? TITULO_SIN_MODULO;
}

export function puedeVer(modulo: Modulo, rol: Rol): boolean {
  return !modulo.soloAdministrador || rol === 'administrador';
}

// The groups a member sees: modules of others' roles hidden, groups left empty dropped.
export function gruposVisibles(rol: Rol, excluir: (m: Modulo) => boolean = () => false): Grupo[] {
  return GRUPOS.map((g) => ({ titulo: g.titulo, modulos: g.modulos.filter((x) => puedeVer(x, rol) && !excluir(x)) })).filter(
    (g) => g.modulos.length > 0,
  );
}

const enBarraInferior = (x: Modulo) => ACCESO_RAPIDO.includes(x.clave);

export function modulosDeAccesoRapido(rol: Rol): Modulo[] {
  return ACCESO_RAPIDO.map(modulo).filter((x) => puedeVer(x, rol));
}

// The "Más" sheet holds what the bottom bar does not: no quick-access modules and no shift
// close (the header has its own button for it).
export function gruposDeLaHoja(rol: Rol): Grupo[] {
  return gruposVisibles(rol, (x) => enBarraInferior(x) || x.clave === 'turno');
}

export function masResaltado(hojaAbierta: boolean, actual: Modulo | null): boolean {
  if (hojaAbierta) return true;
  return actual !== null && !enBarraInferior(actual) && actual.clave !== 'turno';
}
