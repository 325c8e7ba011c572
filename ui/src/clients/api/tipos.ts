// The client and credit records as the interface holds them: the rules module's own records
// (read from the service's rows by its readers, so numeric texts arrive as numbers).
export type { Clasificacion, Cliente, ClienteResumen, Disposicion, Expediente, MovimientoCuenta, RegistroPago } from '../../common/nucleo';

import type { Expediente } from '../../common/nucleo';

// What the file's edit view and operation dialogs work from: the client and its credits (the
// file screen holds no more of its records than the pages it read).
export type ClienteConCreditos = Pick<Expediente, 'cliente' | 'disposiciones'>;

export type EstadoCliente = 'Activo' | 'Liquidado' | 'Buro';
