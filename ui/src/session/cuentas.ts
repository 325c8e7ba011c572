import { FunctionsHttpError, type AuthError } from '@supabase/supabase-js';
import { nucleo } from '../common/nucleo';
import { clienteNube, clienteRegistro } from './nube';
import { direccionDeRegreso } from './direccion';

const SIN_CONEXION_ENTRAR = 'No se pudo iniciar sesión. Revisa tu conexión e inténtalo de nuevo.';
const DEMASIADOS_CORREOS = 'Se enviaron demasiados correos. Espera unos minutos e inténtalo de nuevo.';

function credencialesInvalidas(error: AuthError): boolean {
  return error.code === 'invalid_credentials' || /invalid login/i.test(error.message ?? '');
}

async function entrar(correo: string, contrasena: string, incorrectas: string): Promise<void> {
  let error: AuthError | null;
  try {
    ({ error } = await clienteNube().auth.signInWithPassword({
      email: correo,
      password: nucleo.contrasenaParaServicio(contrasena),
    }));
  } catch {
    throw new Error(SIN_CONEXION_ENTRAR);
  }
  if (error) throw new Error(credencialesInvalidas(error) ? incorrectas : SIN_CONEXION_ENTRAR);
}

export function entrarConCorreo(correo: string, contrasena: string): Promise<void> {
  return entrar(correo.trim(), contrasena, 'Correo o contraseña incorrectos.');
}

export async function entrarConCodigo(codigo: string, usuario: string, contrasena: string): Promise<void> {
  if (!nucleo.normalizarCodigo(codigo) || !nucleo.normalizarUsuario(usuario)) {
    throw new Error('Escribe el código de la empresa y tu usuario.');
  }
  return entrar(nucleo.correoDeAcceso(codigo, usuario), contrasena, 'Código de empresa, usuario o contraseña incorrectos.');
}

// Signs out of every session of the user; without an answer, at least this PC forgets it.
export async function cerrarSesion(): Promise<void> {
  try {
    const { error } = await clienteNube().auth.signOut();
    if (error) await clienteNube().auth.signOut({ scope: 'local' });
  } catch {
    await clienteNube().auth.signOut({ scope: 'local' }).catch(() => undefined);
  }
}

export async function enviarCodigoRegistro(correo: string): Promise<void> {
  let error: AuthError | null;
  try {
    ({ error } = await clienteRegistro().auth.signInWithOtp({
      email: correo.trim().toLowerCase(),
      options: { shouldCreateUser: true },
    }));
  } catch {
    throw new Error('No se pudo enviar el código. Revisa el correo e inténtalo de nuevo.');
  }
  if (error) {
    throw new Error(error.status === 429 ? DEMASIADOS_CORREOS : 'No se pudo enviar el código. Revisa el correo e inténtalo de nuevo.');
  }
}

// The function's own `error` text when it sends one, else the caller's message.
async function llamarUsuarios<T>(cliente: ReturnType<typeof clienteNube>, cuerpo: Record<string, unknown>, respaldo: string): Promise<T> {
  let resultado: { data: unknown; error: unknown };
  try {
    resultado = await cliente.functions.invoke('usuarios', { body: cuerpo });
  } catch {
    throw new Error(respaldo);
  }
  if (resultado.error) {
    let propio: string | null = null;
    if (resultado.error instanceof FunctionsHttpError) {
      try {
        const cuerpo = (await (resultado.error.context as Response).json()) as { error?: unknown };
        if (typeof cuerpo?.error === 'string' && cuerpo.error) propio = cuerpo.error;
      } catch {
        // Not a JSON body: the caller's own sentence.
      }
    }
    throw new Error(propio ?? respaldo);
  }
  const datos = resultado.data as { error?: unknown } | null;
  if (datos && typeof datos === 'object' && typeof datos.error === 'string' && datos.error) throw new Error(datos.error);
  return resultado.data as T;
}

export interface DatosNuevaEmpresa {
  nombreDueno: string;
  nombreEmpresa: string;
  correo: string;
  codigo: string;
  contrasena: string;
}

export async function crearEmpresa(datos: DatosNuevaEmpresa): Promise<void> {
  const registro = clienteRegistro();
  const vencido = 'El código no es correcto o ya venció. Revisa el último correo o pide otro código.';
  try {
    const { error } = await registro.auth.verifyOtp({
      email: datos.correo.trim().toLowerCase(),
      token: datos.codigo.replace(/\D/g, ''),
      type: 'email',
    });
    if (error) throw new Error(vencido);
  } catch {
    throw new Error(vencido);
  }
  try {
    const respuesta = await llamarUsuarios<{ correo?: string }>(
      registro,
      {
        accion: 'crear_empresa',
        nombre_dueno: datos.nombreDueno.trim(),
        nombre_empresa: datos.nombreEmpresa.trim(),
        contrasena: datos.contrasena,
      },
      'No se pudo crear la empresa. Revisa tu conexión e inténtalo de nuevo.',
    );
    await entrarConCorreo(respuesta?.correo ?? datos.correo, datos.contrasena);
  } finally {
    await registro.auth.signOut({ scope: 'local' }).catch(() => undefined);
  }
}

export interface DatosUnirse {
  codigo: string;
  nombre: string;
  usuario: string;
  contrasena: string;
}

export async function unirseAEmpresa(datos: DatosUnirse): Promise<{ empresaCodigo: string; usuario: string }> {
  const respuesta = await llamarUsuarios<{ empresa_codigo?: string; usuario?: string }>(
    clienteNube(),
    {
      accion: 'unirse',
      codigo: datos.codigo.trim(),
      nombre: datos.nombre.trim(),
      usuario: nucleo.normalizarUsuario(datos.usuario),
      contrasena: datos.contrasena,
    },
    'No se pudo completar el registro. Revisa tu conexión e inténtalo de nuevo.',
  );
  const empresaCodigo = respuesta?.empresa_codigo ?? '';
  const usuario = respuesta?.usuario ?? nucleo.normalizarUsuario(datos.usuario);
  await entrarConCodigo(empresaCodigo, usuario, datos.contrasena);
  return { empresaCodigo, usuario };
}

export async function pedirEnlaceRecuperacion(correo: string): Promise<void> {
  let error: AuthError | null;
  try {
    ({ error } = await clienteNube().auth.resetPasswordForEmail(correo.trim(), { redirectTo: direccionDeRegreso() }));
  } catch {
    throw new Error('No se pudo enviar el correo. Revisa la dirección e inténtalo de nuevo.');
  }
  if (error) {
    throw new Error(error.status === 429 ? DEMASIADOS_CORREOS : 'No se pudo enviar el correo. Revisa la dirección e inténtalo de nuevo.');
  }
}

export async function cambiarContrasena(nueva: string): Promise<void> {
  let error: AuthError | null;
  try {
    ({ error } = await clienteNube().auth.updateUser({ password: nucleo.contrasenaParaServicio(nueva) }));
  } catch {
    throw new Error('No se pudo cambiar la contraseña. Inténtalo de nuevo.');
  }
  if (!error) return;
  const mensajes: Record<string, string> = {
    same_password: 'La contraseña nueva debe ser distinta de la anterior.',
    weak_password: 'La contraseña es muy débil. Usa una más larga.',
    reauthentication_needed: 'Por seguridad, cierra sesión y vuelve a entrar antes de cambiarla.',
  };
  throw new Error(mensajes[error.code ?? ''] ?? 'No se pudo cambiar la contraseña. Inténtalo de nuevo.');
}
