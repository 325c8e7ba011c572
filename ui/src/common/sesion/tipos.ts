import type { Session } from '@supabase/supabase-js';
import type { Periodo } from '../nucleo';

export type Rol = 'administrador' | 'cajero';

// The current business as every screen reads it.
export interface Empresa {
  id: string;
  nombre: string;
  codigo: string;
  negocioNombre: string | null;
  diaCobro: number;
  zonaHoraria: string | null;
  moneda: string;
  formasPago: string[];
  periodo: Periodo;
  pagoSugerido: number;
  logoRuta: string | null;
}

export interface Membresia {
  rol: Rol;
  usuario: string;
  nombreCompleto: string | null;
  permisos: string[];
  empresa: Empresa;
}

export interface ContextoSesion {
  cargando: boolean;
  error: string | null;
  sesion: Session | null;
  membresias: Membresia[];
  actual: Membresia | null;
  elegirEmpresa(id: string | null): void;
  salir(): Promise<void>;
  recargar(silencioso?: boolean): Promise<void>;
  recuperando: boolean;
  terminarRecuperacion(): void;
  avisoAcceso: string | null;
}

export interface Equipo {
  id: string;
  plataforma: string;
  nombre: string | null;
}
