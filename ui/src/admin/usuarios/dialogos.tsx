import { useQueryClient } from '@tanstack/react-query';
import { Copy, MessageCircle } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { toast } from 'sonner';
import { nucleo } from '../../common/nucleo';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Campo } from '../../common/ui/Campo';
import { Dialogo } from '../../common/ui/Dialogo';
import { cambiarContrasena, crearInvitacion, crearUsuario, guardarUsuario, type Invitacion, type Miembro, type PermisoDelCatalogo } from '../api';
import { clavesAdmin, textoDeError, useEmpresaActual } from '../datos';
import { Selector } from '../piezas';
import { reglas } from '../reglas';
import { ListaPermisos } from './ListaPermisos';
import { copiarMensaje, enviarPorWhatsApp, mensajeInvitacion } from './invitacion';

const etiquetaRol = (rol: string) => reglas.etiquetasRol[rol] ?? rol;

function Acciones({ children }: { children: React.ReactNode }) {
  return <div className="mt-2 flex flex-wrap justify-end gap-2">{children}</div>;
}

export function DialogoGenerarCodigo({ negocio, alCerrar }: { negocio: string; alCerrar(): void }) {
  const empresa = useEmpresaActual();
  const cache = useQueryClient();
  const [rol, setRol] = useState('cajero');
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [listo, setListo] = useState<Invitacion | null>(null);
  const generar = async () => {
    setEnviando(true);
    setError(null);
    try {
      const inv = await crearInvitacion(empresa, rol);
      await cache.invalidateQueries({ queryKey: clavesAdmin.invitaciones(empresa) });
      setListo(inv);
    } catch (e) {
      setError(textoDeError(e, 'No se pudo generar el código.'));
      // The answer may have been lost after the code was made: the list is read again.
      void cache.invalidateQueries({ queryKey: clavesAdmin.invitaciones(empresa) });
    } finally {
      setEnviando(false);
    }
  };
  if (listo) {
    const codigo = listo.codigo.trim().toUpperCase();
    return (
      <Dialogo
        abierto
        alCambiar={(v) => !v && alCerrar()}
        titulo="Código listo"
        descripcion={`Mándalo por WhatsApp: el mensaje ya lleva el enlace para descargar la app y el código (${etiquetaRol(listo.rol)}, sirve una sola vez).`}
      >
        <div className="flex flex-col gap-3">
          <p className="text-center font-mono text-3xl font-bold tracking-widest" aria-label="Código de invitación">
            {codigo}
          </p>
          <pre className="max-h-48 overflow-y-auto whitespace-pre-wrap rounded-control border border-borde bg-superficie-2 p-3 font-sans text-sm">
            {mensajeInvitacion(negocio, listo.rol, codigo)}
          </pre>
          <Acciones>
            <Boton variante="secundario" icono={<MessageCircle className="size-4" aria-hidden />} onClick={() => enviarPorWhatsApp(negocio, listo.rol, codigo)}>
              Enviar por WhatsApp
            </Boton>
            <Boton variante="secundario" icono={<Copy className="size-4" aria-hidden />} onClick={() => void copiarMensaje(negocio, listo.rol, codigo)}>
              Copiar mensaje
            </Boton>
            <Boton onClick={alCerrar}>Listo</Boton>
          </Acciones>
        </div>
      </Dialogo>
    );
  }
  return (
    <Dialogo
      abierto
      alCambiar={(v) => !v && alCerrar()}
      bloqueado={enviando}
      titulo="Generar código de invitación"
      descripcion="El código sirve una sola vez. Al generarlo puedes mandarlo por WhatsApp con el enlace para descargar la app. Tu colaborador entra en «Unirme a una empresa ya creada», elige su propio usuario y contraseña, y después puedes ajustarle permisos o cambiarle la clave si la olvida."
    >
      <div className="flex flex-col gap-3">
        <Selector etiqueta="Rol del colaborador" opciones={reglas.opcionesRol} value={rol} disabled={enviando} onChange={(e) => setRol(e.target.value)} />
        <Alerta texto={error} />
        <Acciones>
          <Boton variante="secundario" disabled={enviando} onClick={alCerrar}>
            Cancelar
          </Boton>
          <Boton ocupado={enviando} onClick={() => void generar()}>
            Generar código
          </Boton>
        </Acciones>
      </div>
    </Dialogo>
  );
}

export function DialogoNuevoUsuario({ codigo, catalogo, alCerrar }: { codigo: string; catalogo: PermisoDelCatalogo[]; alCerrar(): void }) {
  const empresa = useEmpresaActual();
  const cache = useQueryClient();
  const [usuario, setUsuario] = useState('');
  const [nombre, setNombre] = useState('');
  const [contrasena, setContrasena] = useState('');
  const [repetida, setRepetida] = useState('');
  const [rol, setRol] = useState('cajero');
  const [permisos, setPermisos] = useState(() => catalogo.filter((p) => p.cajero_por_defecto).map((p) => p.clave));
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const enviar = async (e: FormEvent) => {
    e.preventDefault();
    const fallo = nucleo.validarUsuario(usuario) ?? nucleo.validarContrasena(contrasena, repetida);
    if (fallo) {
      setError(fallo);
      return;
    }
    const normalizado = nucleo.normalizarUsuario(usuario);
    setEnviando(true);
    setError(null);
    try {
      await crearUsuario({ empresa, usuario: normalizado, nombre: nombre.trim(), rol, contrasena, permisos: rol === 'cajero' ? permisos : null });
      await cache.invalidateQueries({ queryKey: clavesAdmin.usuarios(empresa) });
      toast.success(`Usuario "${normalizado}" creado. Ya puede entrar con el código ${codigo}.`);
      alCerrar();
    } catch (x) {
      setError(textoDeError(x, 'No se pudo crear el usuario.'));
      void cache.invalidateQueries({ queryKey: clavesAdmin.usuarios(empresa) });
    } finally {
      setEnviando(false);
    }
  };
  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} bloqueado={enviando} titulo="Nuevo usuario">
      <form onSubmit={enviar} className="flex flex-col gap-3" noValidate>
        <p className="-mt-2 text-sm text-texto-2">
          Entrará con el código <strong className="text-texto">{codigo}</strong>, este usuario y la contraseña que le pongas.
        </p>
        <Campo etiqueta="Usuario" required maxLength={40} placeholder="ej. juan" autoComplete="off" value={usuario} disabled={enviando} onChange={(e) => setUsuario(e.target.value)} />
        <Campo etiqueta="Nombre completo" maxLength={150} value={nombre} disabled={enviando} onChange={(e) => setNombre(e.target.value)} />
        <Campo
          etiqueta="Contraseña"
          type="password"
          required
          autoComplete="new-password"
          value={contrasena}
          disabled={enviando}
          onChange={(e) => setContrasena(e.target.value)}
          ayuda="Mínimo 8 caracteres. Dísela en persona."
        />
        <Campo etiqueta="Repite la contraseña" type="password" required autoComplete="new-password" value={repetida} disabled={enviando} onChange={(e) => setRepetida(e.target.value)} />
        <Selector etiqueta="Rol" opciones={reglas.opcionesRol} value={rol} disabled={enviando} onChange={(e) => setRol(e.target.value)} />
        {rol === 'cajero' && <ListaPermisos catalogo={catalogo} elegidos={permisos} alCambiar={setPermisos} bloqueado={enviando} />}
        <Alerta texto={error} />
        <Acciones>
          <Boton variante="secundario" disabled={enviando} onClick={alCerrar}>
            Cancelar
          </Boton>
          <Boton type="submit" ocupado={enviando}>
            Crear usuario
          </Boton>
        </Acciones>
      </form>
    </Dialogo>
  );
}

export function DialogoEditarMiembro({ miembro, catalogo, alCerrar }: { miembro: Miembro; catalogo: PermisoDelCatalogo[]; alCerrar(): void }) {
  const empresa = useEmpresaActual();
  const cache = useQueryClient();
  const [nombre, setNombre] = useState(miembro.nombre_completo ?? '');
  const [rol, setRol] = useState<string>(miembro.rol);
  const [activo, setActivo] = useState(miembro.estado === 'activo');
  const [permisos, setPermisos] = useState(miembro.permisos);
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const enviar = async (e: FormEvent) => {
    e.preventDefault();
    setEnviando(true);
    setError(null);
    try {
      await guardarUsuario(empresa, {
        user: miembro.user_id,
        nombre: nombre.trim() || null,
        rol,
        estado: activo ? 'activo' : 'inactivo',
        permisos,
      });
      await cache.invalidateQueries({ queryKey: clavesAdmin.usuarios(empresa) });
      toast.success('Usuario guardado.');
      alCerrar();
    } catch (x) {
      setError(textoDeError(x, 'No se pudo guardar el usuario.'));
      void cache.invalidateQueries({ queryKey: clavesAdmin.usuarios(empresa) });
    } finally {
      setEnviando(false);
    }
  };
  return (
    <Dialogo
      abierto
      alCambiar={(v) => !v && alCerrar()}
      bloqueado={enviando}
      titulo={`Editar a ${miembro.usuario}`}
      descripcion="El nombre de usuario no se cambia; sus cobros y cortes lo conservan."
    >
      <form onSubmit={enviar} className="flex flex-col gap-3">
        <Campo etiqueta="Nombre completo" maxLength={150} value={nombre} disabled={enviando} onChange={(e) => setNombre(e.target.value)} />
        {!miembro.soy_yo && (
          <>
            <Selector etiqueta="Rol" opciones={reglas.opcionesRol} value={rol} disabled={enviando} onChange={(e) => setRol(e.target.value)} />
            <label className="flex cursor-pointer items-start justify-between gap-3 rounded-control border border-borde p-3">
              <span>
                <span className="block text-sm font-medium">Puede entrar</span>
                <span className="block text-xs text-texto-2">Si lo desactivas ya no entra, pero no se borra nada.</span>
              </span>
              <input type="checkbox" role="switch" className="mt-1 size-5 accent-[var(--acento)]" checked={activo} disabled={enviando} onChange={(e) => setActivo(e.target.checked)} />
            </label>
          </>
        )}
        {rol === 'cajero' && <ListaPermisos catalogo={catalogo} elegidos={permisos} alCambiar={setPermisos} bloqueado={enviando} />}
        <Alerta texto={error} />
        <Acciones>
          <Boton variante="secundario" disabled={enviando} onClick={alCerrar}>
            Cancelar
          </Boton>
          <Boton type="submit" ocupado={enviando}>
            Guardar
          </Boton>
        </Acciones>
      </form>
    </Dialogo>
  );
}

export function DialogoContrasenaNueva({ miembro, alCerrar }: { miembro: Miembro; alCerrar(): void }) {
  const empresa = useEmpresaActual();
  const [contrasena, setContrasena] = useState('');
  const [repetida, setRepetida] = useState('');
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const enviar = async (e: FormEvent) => {
    e.preventDefault();
    const fallo = nucleo.validarContrasena(contrasena, repetida);
    if (fallo) {
      setError(fallo);
      return;
    }
    setEnviando(true);
    setError(null);
    try {
      await cambiarContrasena({ empresa, user: miembro.user_id, contrasena });
      toast.success(`Contraseña nueva para ${miembro.usuario}.`);
      alCerrar();
    } catch (x) {
      setError(textoDeError(x, 'No se pudo cambiar la contraseña.'));
    } finally {
      setEnviando(false);
    }
  };
  return (
    <Dialogo
      abierto
      alCambiar={(v) => !v && alCerrar()}
      bloqueado={enviando}
      titulo={`Contraseña nueva para ${miembro.usuario}`}
      descripcion="Su contraseña anterior deja de servir. Dísela en persona."
    >
      <form onSubmit={enviar} className="flex flex-col gap-3" noValidate>
        <Campo etiqueta="Contraseña nueva" type="password" autoComplete="new-password" value={contrasena} disabled={enviando} onChange={(e) => setContrasena(e.target.value)} />
        <Campo etiqueta="Repítela" type="password" autoComplete="new-password" value={repetida} disabled={enviando} onChange={(e) => setRepetida(e.target.value)} />
        <Alerta texto={error} />
        <Acciones>
          <Boton variante="secundario" disabled={enviando} onClick={alCerrar}>
            Cancelar
          </Boton>
          <Boton type="submit" ocupado={enviando}>
            Guardar contraseña
          </Boton>
        </Acciones>
      </form>
    </Dialogo>
  );
}
