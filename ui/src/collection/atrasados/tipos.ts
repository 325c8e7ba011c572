// The late list as atrasados_lista returns it (money in currency units).
export interface GestionCobro {
  tipo: string;
  fecha: string | null;
  usuario: string | null;
  nota: string | null;
  compromiso: string | null;
}

export interface Atrasado {
  id: number;
  nombre: string;
  telefono: string | null;
  direccion: string | null;
  semanas: number;
  frecuencia: string;
  atraso: number;
  saldo: number;
  ultimo_pago: string | null;
  ultimo_pago_monto: number;
  gestion: GestionCobro | null;
  atendido_hoy?: boolean;
  fecha_cobro?: string | null;
  estado_cobro?: string | null;
}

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
