// The client and credit records as the interface holds them: the rules module's own records
// (read from the service's rows by its readers, so numeric texts arrive as numbers).
export type { Clasificacion, Cliente, ClienteResumen, Disposicion, Expediente, MovimientoCuenta, RegistroPago } from '../../common/nucleo';

export type EstadoCliente = 'Activo' | 'Liquidado' | 'Buro';
