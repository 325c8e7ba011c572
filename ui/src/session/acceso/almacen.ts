// What the access screens remember on this PC.
export type Via = 'correo' | 'codigo';
const CLAVE_VIA = 'tandara.acceso.via';
const CLAVE_CODIGO = 'tandara.acceso.codigo';

function leer(clave: string): string | null {
  try {
    return localStorage.getItem(clave);
  } catch {
    return null;
  }
}

function escribir(clave: string, valor: string): void {
  try {
    localStorage.setItem(clave, valor);
  } catch {
    // Without storage nothing is remembered; sign-in still works.
  }
}

export const viaGuardada = (): Via => (leer(CLAVE_VIA) === 'codigo' ? 'codigo' : 'correo');
export const codigoGuardado = (): string => leer(CLAVE_CODIGO) ?? '';
export const guardarVia = (via: Via) => escribir(CLAVE_VIA, via);
export const guardarCodigo = (codigo: string) => escribir(CLAVE_CODIGO, codigo);
