import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Copy, MessageCircle, RefreshCw, Trash2, UserPlus, KeyRound } from 'lucide-react';
import { useState } from 'react';
import { toast } from 'sonner';
import * as Tooltip from '@radix-ui/react-tooltip';
import { nucleo } from '../../common/nucleo';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Girador } from '../../common/ui/Girador';
import { nombreDeEmpresa } from '../../session/membresias';
import { useSesion } from '../../session/sesion';
import { useVentanaAngosta } from '../../common/barraLateral';
import { consultarVersionPublicada } from '../actualizacion/version';
import { revocarInvitacion, type Invitacion, type Miembro } from '../api';
import { clavesAdmin, textoDeError, useEmpresaActual, useInvitaciones, useUsuarios } from '../datos';
import { Cargando, Insignia, TarjetaAdmin } from '../piezas';
import { reglas } from '../reglas';
import { DialogoContrasenaNueva, DialogoEditarMiembro, DialogoGenerarCodigo, DialogoNuevoUsuario } from './dialogos';
import { copiarMensaje, enviarPorWhatsApp } from './invitacion';
import { VersionesPorEquipo, type Publicadas } from './VersionesPorEquipo';

const CINCO_MINUTOS = 5 * 60 * 1000;

// The published versions of both platforms, read together and kept 5 minutes.
function usePublicadas() {
  return useQuery({
    queryKey: ['versiones-publicadas'],
    queryFn: async () => {
      const [android, windows] = await Promise.all([consultarVersionPublicada('android'), consultarVersionPublicada('windows')]);
      return { android, windows };
    },
    staleTime: CINCO_MINUTOS,
    retry: false,
  });
}

function BotonIcono({ titulo, onClick, children, disabled }: { titulo: string; onClick(): void; children: React.ReactNode; disabled?: boolean }) {
  return (
    <Tooltip.Root>
      <Tooltip.Trigger asChild>
        <button
          type="button"
          aria-label={titulo}
          disabled={disabled}
          onClick={onClick}
          className="inline-flex size-9 items-center justify-center rounded-control border border-borde text-texto-2 hover:bg-superficie-2 hover:text-texto disabled:opacity-50"
        >
          {children}
        </button>
      </Tooltip.Trigger>
      <Tooltip.Portal>
        <Tooltip.Content sideOffset={4} className="z-50 max-w-xs rounded-control bg-texto px-2 py-1 text-xs text-superficie shadow">
          {titulo}
        </Tooltip.Content>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}

function CodigosPendientes({ negocio }: { negocio: string }) {
  const empresa = useEmpresaActual();
  const cache = useQueryClient();
  const { data: codigos, error } = useInvitaciones();
  const [borrando, setBorrando] = useState<number | null>(null);
  if (error) return <Alerta texto={textoDeError(error, 'No se pudieron cargar los códigos de invitación.')} />;
  if (!codigos?.length) return null;
  const borrar = async (inv: Invitacion) => {
    setBorrando(inv.id);
    try {
      await revocarInvitacion(empresa, inv.id);
      await cache.invalidateQueries({ queryKey: clavesAdmin.invitaciones(empresa) });
      toast.success(`Código ${inv.codigo} eliminado.`);
    } catch (e) {
      toast.error(textoDeError(e, 'No se pudo eliminar el código.'));
      void cache.invalidateQueries({ queryKey: clavesAdmin.invitaciones(empresa) });
    } finally {
      setBorrando(null);
    }
  };
  return (
    <div className="mt-4">
      <div className="mb-2 flex items-center gap-2 text-xs font-medium uppercase tracking-wide text-texto-2">
        <span className="h-px flex-1 bg-borde" />
        Códigos pendientes (de un solo uso)
        <span className="h-px flex-1 bg-borde" />
      </div>
      <ul className="flex flex-col gap-2">
        {codigos.map((inv) => (
          <li key={inv.id} className="flex flex-wrap items-center gap-2 rounded-control border border-borde px-3 py-2">
            <code className="font-mono text-base font-semibold">{inv.codigo}</code>
            <Insignia tono="acento">{reglas.etiquetasRol[inv.rol] ?? inv.rol}</Insignia>
            <span className="flex-1" />
            <BotonIcono titulo="Enviar por WhatsApp (con el enlace para descargar la app)" onClick={() => enviarPorWhatsApp(negocio, inv.rol, inv.codigo)}>
              <MessageCircle className="size-4" aria-hidden />
            </BotonIcono>
            <BotonIcono titulo="Copiar mensaje (enlace y código)" onClick={() => void copiarMensaje(negocio, inv.rol, inv.codigo)}>
              <Copy className="size-4" aria-hidden />
            </BotonIcono>
            <BotonIcono titulo="Eliminar código" disabled={borrando !== null} onClick={() => void borrar(inv)}>
              {borrando === inv.id ? <Girador /> : <Trash2 className="size-4" aria-hidden />}
            </BotonIcono>
          </li>
        ))}
      </ul>
    </div>
  );
}

function ultimoAcceso(m: Miembro, sinAcceso: string) {
  return m.ultimo_acceso ? nucleo.fechaCorta(m.ultimo_acceso.slice(0, 10)) : sinAcceso;
}

function conteoPermisos(m: Miembro) {
  return `${m.permisos.length} permiso(s)`;
}

type Dialogo = { tipo: 'codigo' } | { tipo: 'nuevo' } | { tipo: 'editar'; miembro: Miembro } | { tipo: 'clave'; miembro: Miembro } | null;

export function PestanaUsuarios() {
  const { actual } = useSesion();
  const angosta = useVentanaAngosta();
  const { data, isLoading, error, refetch, isFetching } = useUsuarios();
  const publicadas = usePublicadas();
  const [dialogo, setDialogo] = useState<Dialogo>(null);
  if (!actual) return null;
  const negocio = nombreDeEmpresa(actual.empresa);
  const zona = actual.empresa.zonaHoraria;
  if (isLoading) return <Cargando texto="Cargando usuarios…" />;
  if (!data) return <Alerta texto={textoDeError(error, 'No se pudieron cargar los usuarios.')} />;
  const pub: Publicadas = publicadas.data ?? undefined;
  const puedeClave = (m: Miembro) => m.acceso === 'codigo' && !m.soy_yo;
  const etiquetaRol = (m: Miembro) => reglas.etiquetasRol[m.rol] ?? m.rol;

  return (
    <div className="flex flex-col gap-4">
      <TarjetaAdmin titulo="Invitar colaboradores">
        <p className="text-sm text-texto-2">
          {`Genera un código de un solo uso para que el empleado cree su propio usuario y contraseña. Vence a los 7 días si no se usa. Código del negocio: ${data.codigo}`}
        </p>
        <div className="mt-3 flex flex-wrap gap-2">
          <Boton icono={<KeyRound className="size-4" aria-hidden />} onClick={() => setDialogo({ tipo: 'codigo' })}>
            Generar código
          </Boton>
          <Boton variante="secundario" icono={<UserPlus className="size-4" aria-hidden />} onClick={() => setDialogo({ tipo: 'nuevo' })}>
            Crear manual
          </Boton>
        </div>
        <CodigosPendientes negocio={negocio} />
      </TarjetaAdmin>

      <div className="flex flex-wrap items-center justify-between gap-2">
        <p className="text-xs text-texto-2">Última versión reportada por equipo al abrir con conexión. Las apps antiguas pueden aparecer sin reporte.</p>
        <Boton
          variante="secundario"
          icono={<RefreshCw className="size-4" aria-hidden />}
          disabled={isFetching}
          onClick={() => {
            void refetch();
            void publicadas.refetch();
          }}
        >
          Actualizar lista
        </Boton>
      </div>

      {angosta ? (
        <ul className="flex flex-col gap-3" aria-label="Usuarios">
          {data.usuarios.map((m) => (
            <li key={m.user_id} className={`rounded-tarjeta border border-borde bg-superficie p-4 ${m.estado === 'inactivo' ? 'opacity-60' : ''}`}>
              <div className="flex items-start justify-between gap-2">
                <div className="min-w-0">
                  <p className="font-semibold">
                    {m.usuario}
                    {m.soy_yo && <span className="ml-1 text-texto-2">(tú)</span>}
                  </p>
                  {m.nombre_completo && <p className="text-sm text-texto-2">{m.nombre_completo}</p>}
                </div>
                {m.estado === 'inactivo' ? <Insignia tono="peligro">Desactivado</Insignia> : <Insignia tono="acento">{etiquetaRol(m)}</Insignia>}
              </div>
              <div className="mt-2">
                <p className="mb-1 text-xs font-medium text-texto-2">Versión de app</p>
                <VersionesPorEquipo filas={m.versiones_app} publicadas={pub} zona={zona} />
              </div>
              <p className="mt-2 text-xs text-texto-2">
                {m.rol === 'cajero' ? `${conteoPermisos(m)} · ` : ''}
                {m.ultimo_acceso ? `Últ. acceso ${ultimoAcceso(m, '')}` : 'Sin acceso'}
              </p>
              <div className="mt-3 flex gap-2">
                <Boton variante="secundario" onClick={() => setDialogo({ tipo: 'editar', miembro: m })}>
                  Editar
                </Boton>
                {puedeClave(m) && (
                  <Boton variante="secundario" onClick={() => setDialogo({ tipo: 'clave', miembro: m })}>
                    Clave
                  </Boton>
                )}
              </div>
            </li>
          ))}
        </ul>
      ) : (
        <div className="overflow-x-auto rounded-tarjeta border border-borde bg-superficie">
          <table className="w-full text-sm">
            <thead className="border-b border-borde bg-superficie-2 text-left text-xs text-texto-2">
              <tr>
                <th className="px-3 py-2 font-medium">Usuario</th>
                <th className="px-3 py-2 font-medium">Rol</th>
                <th className="px-3 py-2 font-medium">Entra con</th>
                <th className="px-3 py-2 font-medium">Último acceso</th>
                <th className="px-3 py-2 font-medium">Versión de app</th>
                <th className="px-3 py-2" aria-label="Acciones" />
              </tr>
            </thead>
            <tbody>
              {data.usuarios.map((m) => (
                <tr key={m.user_id} className={`border-b border-borde align-top last:border-0 ${m.estado === 'inactivo' ? 'opacity-60' : ''}`}>
                  <td className="px-3 py-2">
                    <p className="font-medium">
                      {m.usuario}
                      {m.soy_yo && <span className="ml-1 text-texto-2">(tú)</span>}
                    </p>
                    {m.nombre_completo && <p className="text-xs text-texto-2">{m.nombre_completo}</p>}
                  </td>
                  <td className="px-3 py-2">
                    <p>{etiquetaRol(m)}</p>
                    {m.rol === 'cajero' && <p className="text-xs text-texto-2">{conteoPermisos(m)}</p>}
                  </td>
                  <td className="px-3 py-2">{m.acceso === 'codigo' ? 'Usuario' : 'Correo'}</td>
                  <td className="px-3 py-2 cifras">{m.estado === 'inactivo' ? <Insignia tono="peligro">Desactivado</Insignia> : ultimoAcceso(m, 'Nunca')}</td>
                  <td className="px-3 py-2">
                    <VersionesPorEquipo filas={m.versiones_app} publicadas={pub} zona={zona} />
                  </td>
                  <td className="px-3 py-2">
                    <div className="flex justify-end gap-2">
                      <Boton variante="secundario" className="h-8 px-3" onClick={() => setDialogo({ tipo: 'editar', miembro: m })}>
                        Editar
                      </Boton>
                      {puedeClave(m) && (
                        <Boton variante="secundario" className="h-8 px-3" onClick={() => setDialogo({ tipo: 'clave', miembro: m })}>
                          Contraseña
                        </Boton>
                      )}
                    </div>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}

      {dialogo?.tipo === 'codigo' && <DialogoGenerarCodigo negocio={negocio} alCerrar={() => setDialogo(null)} />}
      {dialogo?.tipo === 'nuevo' && <DialogoNuevoUsuario codigo={data.codigo} catalogo={data.catalogo} alCerrar={() => setDialogo(null)} />}
      {dialogo?.tipo === 'editar' && <DialogoEditarMiembro miembro={dialogo.miembro} catalogo={data.catalogo} alCerrar={() => setDialogo(null)} />}
      {dialogo?.tipo === 'clave' && <DialogoContrasenaNueva miembro={dialogo.miembro} alCerrar={() => setDialogo(null)} />}
    </div>
  );
}
