// The rules of the rules module that the data layer calls, with their types. The module's
// generated declarations replace this list once every export is typed there.
import { nucleo } from '../nucleo';
import type { Clasificacion, Cliente, ClienteResumen, Expediente } from '../../clients/api/tipos';

export interface ErrorDeLlamada {
  code?: string | null;
  message?: string | null;
}

type Fila = Record<string, unknown>;

export interface ReglasDeDatos {
  traducirErrorCliente(error: ErrorDeLlamada | null, mensajeOperacion: string): string;
  respuestaPerdida(mensaje: string): boolean;
  clienteResumenDeFila(fila: Fila): ClienteResumen;
  clienteDeFila(fila: Fila): Cliente;
  clientesDeFilas(filas: Fila[]): ClienteResumen[];
  expedienteDeFilas(cliente: Fila, disposiciones: Fila[], pagos: Fila[], movimientos: Fila[]): Expediente;
  clasificacionesConGeneralPrimero(clasificaciones: Clasificacion[]): Clasificacion[];
}

export const reglasDeDatos = nucleo as unknown as ReglasDeDatos;
