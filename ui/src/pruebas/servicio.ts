// Starts the real cloud service for an interface test file; the same helper as the browser
// tests use.
// @ts-expect-error plain JavaScript helper shared with the end-to-end tests
import { iniciarServicio as iniciar, codigoDelCorreo as codigo, raiz } from '../../e2e/servicio.mjs';
import { existsSync } from 'node:fs';
import { join } from 'node:path';

export interface ServicioDePrueba {
  url: string;
  clave: string;
  salida(): string;
  correos(): { para: string; asunto: string; texto: string }[];
  detener(): Promise<void>;
}

// With the service's sources in the tree its program must have been built.
export const hayServicio: boolean = Boolean(process.env.TANDARA_NUBE) || existsSync(join(raiz as string, 'server'));

export function iniciarServicio(opciones: { demo?: boolean } = {}): Promise<ServicioDePrueba> {
  return iniciar(opciones) as Promise<ServicioDePrueba>;
}

// The demo sign-ins the service prints at start-up.
export function accesosDemo(salida: string) {
  const admin = /Administrador: correo (\S+), contraseña (\S+)/.exec(salida);
  const colaborador = /Colaborador: código (\S+), usuario (\S+), contraseña (\S+)/.exec(salida);
  if (!admin || !colaborador) throw new Error(`sin accesos de demostración en: ${salida}`);
  return {
    admin: { correo: admin[1], contrasena: admin[2] },
    colaborador: { codigo: colaborador[1].replace(/,$/, ''), usuario: colaborador[2].replace(/,$/, ''), contrasena: colaborador[3] },
  };
}

// Waits for a mail to this address (after the first `despuesDe`) and returns its 6-digit code.
export function codigoDelCorreo(servicio: ServicioDePrueba, para: string, despuesDe = 0): Promise<string> {
  return codigo(servicio, para, despuesDe) as Promise<string>;
}
