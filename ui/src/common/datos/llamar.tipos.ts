// Compile-time checks of the typed procedure client: each line marked below must stay an error
// for `tsc`, so a procedure or parameter the service does not know never reaches a user.
import { llamar } from './llamar';

export function comprobacionesDeTipos(empresa: string) {
  void llamar('clientes_liquidar', { p_solicitud: 'x', p_empresa: empresa, p_cliente: 1 });
  // @ts-expect-error a parameter the procedure does not take
  void llamar('clientes_liquidar', { p_solicitud: 'x', p_empresa: empresa, p_id_cliente: 1 });
  // @ts-expect-error a required parameter left out
  void llamar('clientes_liquidar', { p_solicitud: 'x', p_empresa: empresa });
  // @ts-expect-error a parameter of the wrong type
  void llamar('clientes_liquidar', { p_solicitud: 'x', p_empresa: empresa, p_cliente: '1' });
  // @ts-expect-error a procedure the service does not have
  void llamar('clientes_volar', { p_empresa: empresa });
}
