// The late list as atrasados_lista returns it (money in currency units). A late client is the
// rules module's record; the service leaves out what only the visit list passes (`monto`,
// `esPonderacion`) and may leave out the flags it has no value for.
import type { Atrasado as RegistroAtrasado } from '../../common/nucleo';

export type { GestionCobro } from '../../common/nucleo';

type Opcionales = 'atendido_hoy' | 'fecha_cobro' | 'estado_cobro';
export type Atrasado = Omit<RegistroAtrasado, Opcionales | 'monto' | 'esPonderacion'> & Partial<Pick<RegistroAtrasado, Opcionales>>;

export interface GestionSemanal {
  abierta: boolean;
  cobro: string;
  hasta: string;
  cierre_en: string;
  zona_horaria: string;
  hoy: string;
  clientes: Atrasado[];
}

export interface ListaAtrasados {
  hoy: string;
  codigo_pais: string;
  vista_completa?: boolean;
  es_admin: boolean;
  clientes: Atrasado[];
  cobro_cerrado: string | null;
  cayeron?: number;
  al_corriente?: number;
  semanas_grafica?: { fecha: string; clientes: number }[];
  gestion_cobro?: GestionSemanal;
}

export const TIPOS_GESTION = [
  { clave: 'Visita', etiqueta: 'Visitado' },
  { clave: 'Llamada', etiqueta: 'Llamada' },
  { clave: 'WhatsApp', etiqueta: 'WhatsApp' },
  { clave: 'Nota', etiqueta: 'Nota' },
] as const;
