// The administration screen's calls to the service. Every failure becomes the operation's
// own sentence when the service's message is empty or not the user's business (access,
// session, transport, syntax); a business-rule refusal is shown as the service wrote it.
import { llamar, partesDelError, type NombreProcedimiento, type ParametrosDe } from '../common/datos/llamar';
import { equipoActual } from '../session/equipo';
import { clienteNube } from '../session/nube';
import { reglas } from './reglas';

export interface Ajustes {
  codigo: string;
  nombre: string;
  negocio_nombre: string | null;
  negocio_telefono: string | null;
  negocio_direccion: string | null;
  negocio_eslogan: string | null;
  negocio_logo_url: string | null;
  dia_cobro: number;
  periodo_inicio: number;
  cierre_hora: string;
  formas_pago: string[];
  pago_sugerido: number;
  codigo_pais: string;
  zona_horaria: string;
  moneda: string;
  periodo_actual: { desde: string; hasta: string; cobro: string };
  cambio_pendiente: { desde: string; periodo_inicio_hoy: number; cierre_hora_hoy: string } | null;
  clientes_reacomodados?: number;
}

export interface VersionDeEquipo {
  equipo_id: string;
  plataforma: string | null;
  version: string | null;
  build: number | null;
  nombre: string | null;
  reportada_en: string | null;
}

export interface Miembro {
  user_id: string;
  usuario: string;
  nombre_completo: string | null;
  rol: 'administrador' | 'cajero';
  estado: 'activo' | 'inactivo';
  permisos: string[];
  acceso: 'codigo' | 'correo';
  soy_yo: boolean;
  ultimo_acceso: string | null;
  versiones_app: VersionDeEquipo[];
}

export interface PermisoDelCatalogo {
  clave: string;
  descripcion: string;
  cajero_por_defecto: boolean;
}

export interface ListaDeUsuarios {
  codigo: string;
  catalogo: PermisoDelCatalogo[];
  usuarios: Miembro[];
}

export interface Invitacion {
  id: number;
  codigo: string;
  rol: string;
}

export interface Clasificacion {
  id: number;
  nombre: string;
  clientes: number;
}

export interface FilaBitacora {
  id: number;
  entidad: string;
  accion: string;
  creado_en: string;
  usuario?: string;
  cliente_id?: number;
  cliente?: string;
  antes?: Record<string, unknown>;
  despues?: Record<string, unknown>;
}

export interface PaginaBitacora {
  filas: FilaBitacora[];
  usuarios: string[];
}

export interface FiltroBitacora {
  desde: string | null;
  hasta: string | null;
  usuario: string | null;
  cliente: number | null;
}

export const FILAS_POR_PAGINA_BITACORA = 200;

// A failure whose sentence is already the one to show.
export class FalloAdministracion extends Error {}

async function rpc<T, N extends NombreProcedimiento = NombreProcedimiento>(nombre: N, parametros: ParametrosDe<N>, fijo: string): Promise<T> {
  try {
    return (await llamar(nombre, parametros)) as T;
  } catch (e) {
    throw new FalloAdministracion(reglas.falloDeAdministracion(partesDelError(e).message, fijo));
  }
}

export const cargarAjustes = (empresa: string) =>
  rpc<Ajustes>('administracion_ajustes', { p_empresa: empresa }, 'No se pudieron cargar los ajustes.');

export const guardarAjustes = (empresa: string, cambios: Record<string, unknown>) =>
  rpc<Ajustes>('administracion_guardar', { p_empresa: empresa, p_ajustes: cambios }, 'No se pudieron guardar los ajustes.');

export const cargarUsuarios = (empresa: string) =>
  rpc<ListaDeUsuarios>('usuarios_lista', { p_empresa: empresa }, 'No se pudieron cargar los usuarios.');

export interface CambiosDeMiembro {
  user: string;
  nombre: string | null;
  rol: string;
  estado: 'activo' | 'inactivo';
  permisos: string[];
}

export const guardarUsuario = (empresa: string, c: CambiosDeMiembro) =>
  rpc<unknown>(
    'usuarios_guardar',
    { p_empresa: empresa, p_user: c.user, p_nombre: c.nombre, p_rol: c.rol, p_estado: c.estado, p_permisos: c.permisos },
    'No se pudo guardar el usuario.',
  );

export const cargarInvitaciones = (empresa: string) =>
  rpc<Invitacion[]>('invitaciones_lista', { p_empresa: empresa }, 'No se pudieron cargar los códigos de invitación.');

export const crearInvitacion = (empresa: string, rol: string) =>
  rpc<Invitacion>('invitacion_crear', { p_empresa: empresa, p_rol: rol }, 'No se pudo generar el código de invitación.');

export const revocarInvitacion = (empresa: string, id: number) =>
  rpc<unknown>('invitacion_revocar', { p_empresa: empresa, p_id: id }, 'No se pudo eliminar el código.');

export const cargarClasificaciones = (empresa: string) =>
  rpc<Clasificacion[]>('clasificaciones_lista', { p_empresa: empresa }, 'No se pudieron cargar las clasificaciones.');

export const guardarClasificacion = (empresa: string, id: number | null, nombre: string) =>
  rpc<{ id: number }>('clasificacion_guardar', { p_empresa: empresa, p_id: id, p_nombre: nombre }, 'No se pudo guardar la clasificación.');

export const borrarClasificacion = (empresa: string, id: number) =>
  rpc<unknown>('clasificacion_borrar', { p_empresa: empresa, p_id: id }, 'No se pudo borrar la clasificación.');

export const cargarBitacora = (empresa: string, filtro: FiltroBitacora, saltar: number) =>
  rpc<PaginaBitacora>(
    'bitacora',
    { p_empresa: empresa, p_desde: filtro.desde, p_hasta: filtro.hasta, p_usuario: filtro.usuario, p_cliente: filtro.cliente, p_saltar: saltar },
    'No se pudo cargar la bitácora.',
  );

// The account operations of the function "usuarios"; a failure shows the function's own
// "error" text, else the fallback.
async function funcionUsuarios(cuerpo: Record<string, unknown>, respaldo: string): Promise<Record<string, unknown>> {
  const equipo = await equipoActual().catch(() => null);
  let r;
  try {
    r = await clienteNube().functions.invoke('usuarios', { body: { ...cuerpo, equipo: equipo?.id ?? null } });
  } catch {
    throw new FalloAdministracion(respaldo);
  }
  if (r.error) {
    let texto: string | null = null;
    const contexto = (r.error as { context?: Response }).context;
    try {
      const j = contexto && typeof contexto.json === 'function' ? await contexto.json() : null;
      if (j && typeof j.error === 'string' && j.error.trim()) texto = j.error;
    } catch {
      // the answer was not JSON
    }
    throw new FalloAdministracion(texto ?? respaldo);
  }
  return (r.data ?? {}) as Record<string, unknown>;
}

export const crearUsuario = (c: { empresa: string; usuario: string; nombre: string; rol: string; contrasena: string; permisos: string[] | null }) =>
  funcionUsuarios(
    { accion: 'crear', empresa_id: c.empresa, usuario: c.usuario, nombre: c.nombre, rol: c.rol, contrasena: c.contrasena, permisos: c.permisos },
    'No se pudo crear el usuario. Revisa tu conexión e inténtalo de nuevo.',
  );

export const cambiarContrasena = (c: { empresa: string; user: string; contrasena: string }) =>
  funcionUsuarios(
    { accion: 'contrasena', empresa_id: c.empresa, user_id: c.user, contrasena: c.contrasena },
    'No se pudo cambiar la contraseña. Revisa tu conexión e inténtalo de nuevo.',
  );
