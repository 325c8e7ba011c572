// The late-list rules of the rules module that these screens call, with their types.
import { nucleo } from '../../common/nucleo';
import type { Atrasado, GestionCobro } from './tipos';

export interface Cubeta {
  indice: number;
  etiqueta: string;
  color: string;
}
export interface OpcionSemanas {
  clave: string;
  etiqueta: string;
  corta: string;
}
export interface DistribucionAtraso {
  total: number;
  segmentos: { cubeta: Cubeta; monto: number; ancho: number }[];
}
export interface HojaAtrasados {
  nombre: string;
  titulo: string | null;
  encabezados: string[];
  filas: (string | number)[][];
  dinero: number[];
}

interface ReglasAtrasados {
  periodosEnPalabras(cantidad: number, frecuencia: string): string;
  atendidoHoy(cliente: Atrasado, hoy: string): boolean;
  enlaceTelefono(telefono: string | null): string;
  enlaceWhatsApp(telefono: string | null, codigoPais: string | null): string;
  textoGestion(gestion: GestionCobro | null): string;
  cubetaDeGestion(semanas: number): Cubeta;
  cubetaDeAtraso(semanas: number): Cubeta;
  opcionesSemanas: OpcionSemanas[];
  coincideSemanas(clave: string, semanas: number): boolean;
  distribucionAtraso(clientes: Atrasado[]): DistribucionAtraso;
  anchoDeBarra(monto: number, mayor: number, minimo: number): number;
  ordenarAtrasados(clientes: Atrasado[]): Atrasado[];
  montoAtraso(cliente: Atrasado): { monto: number; esPonderacion: boolean };
  filasAtrasados(clientes: Atrasado[], nombre: string, titulo: string | null): HojaAtrasados;
  libroAtrasados(clientes: Atrasado[]): HojaAtrasados[];
  formatoMoneda(monto: number): string;
  fechaCorta(fecha: string | null): string;
  traducirErrorCliente(error: { code?: string | null; message?: string | null } | null, mensaje: string): string;
}

export const reglas = nucleo as unknown as ReglasAtrasados;

// Chip and bar colours per bucket (sky, amber, orange, purple, red).
export const CLASES_CUBETA: Record<string, string> = {
  sky: 'bg-sky-100 text-sky-800 dark:bg-sky-950 dark:text-sky-200',
  amber: 'bg-amber-100 text-amber-800 dark:bg-amber-950 dark:text-amber-200',
  orange: 'bg-orange-100 text-orange-800 dark:bg-orange-950 dark:text-orange-200',
  purple: 'bg-purple-100 text-purple-800 dark:bg-purple-950 dark:text-purple-200',
  red: 'bg-red-100 text-red-800 dark:bg-red-950 dark:text-red-200',
};
export const BARRAS_CUBETA: Record<string, string> = {
  sky: 'bg-sky-500',
  amber: 'bg-amber-500',
  orange: 'bg-orange-500',
  purple: 'bg-purple-500',
  red: 'bg-red-500',
};
