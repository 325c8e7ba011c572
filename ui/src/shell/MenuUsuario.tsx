import * as Menu from '@radix-ui/react-dropdown-menu';
import { Building2, ChevronsUpDown, KeyRound, LogOut, Moon, RefreshCw, Sun } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { useTema } from '../common/tema';
import { versionInstalada } from '../session/equipo';
import { etiquetasRol } from '../session/membresias';
import { useSesion } from '../session/sesion';
import type { Membresia } from '../session/tipos';
import { useBusquedaDeActualizacion } from './actualizacion';
import { DialogoContrasena } from './DialogoContrasena';
import { iniciales } from './iniciales';

export function nombreDelMiembro(m: Pick<Membresia, 'nombreCompleto' | 'usuario'>): string {
  return m.nombreCompleto?.trim() ? m.nombreCompleto : m.usuario;
}

function Avatar({ nombre }: { nombre: string }) {
  return (
    <span aria-hidden className="flex size-8 shrink-0 items-center justify-center rounded-full bg-acento text-xs font-semibold text-sobre-acento">
      {iniciales(nombre)}
    </span>
  );
}

function Entrada({ icono, children, className = '', ...resto }: Menu.DropdownMenuItemProps & { icono: ReactNode }) {
  return (
    <Menu.Item
      className={`flex h-9 cursor-pointer items-center gap-2 rounded-control px-2 text-sm outline-none select-none data-[disabled]:cursor-default data-[disabled]:opacity-60 data-[highlighted]:bg-superficie-2 ${className}`}
      {...resto}
    >
      {icono}
      {children}
    </Menu.Item>
  );
}

// The member's avatar, name and role; opened: the version line and the entries.
export function MenuUsuario({ compacto = false }: { compacto?: boolean }) {
  const { actual, membresias, elegirEmpresa, salir } = useSesion();
  const { tema, alternarTema } = useTema();
  const actualizacion = useBusquedaDeActualizacion();
  const [contrasena, setContrasena] = useState(false);
  if (!actual) return null;
  const nombre = nombreDelMiembro(actual);
  const rol = etiquetasRol[actual.rol] ?? actual.rol.charAt(0).toUpperCase() + actual.rol.slice(1);
  const icono = 'size-4 text-texto-2';
  return (
    <>
      <Menu.Root>
        <Menu.Trigger
          aria-label={`Menú de ${nombre}`}
          className={`flex w-full items-center gap-2 rounded-control p-1.5 text-left hover:bg-superficie-2 data-[state=open]:bg-superficie-2 ${compacto ? 'justify-center' : ''}`}
        >
          <Avatar nombre={nombre} />
          {!compacto && (
            <>
              <span className="min-w-0 flex-1">
                <span className="block truncate text-sm font-medium">{nombre}</span>
                <span className="block truncate text-xs text-texto-2">{rol}</span>
              </span>
              <ChevronsUpDown className="size-4 text-texto-2" aria-hidden />
            </>
          )}
        </Menu.Trigger>
        <Menu.Portal>
          <Menu.Content
            side={compacto ? 'right' : 'top'}
            align={compacto ? 'end' : 'start'}
            sideOffset={8}
            collisionPadding={8}
            className="z-50 w-64 rounded-tarjeta border border-borde bg-superficie p-1.5 text-texto shadow-lg"
          >
            <div className="flex items-center gap-2 px-2 py-1.5">
              <Avatar nombre={nombre} />
              <div className="min-w-0">
                <p className="truncate text-sm font-semibold">{nombre}</p>
                <p className="truncate text-xs text-texto-2">{`@${actual.usuario} · v${versionInstalada().version}`}</p>
              </div>
            </div>
            <Menu.Separator className="my-1 h-px bg-borde" />
            <Entrada icono={tema === 'dark' ? <Sun className={icono} aria-hidden /> : <Moon className={icono} aria-hidden />} onSelect={alternarTema}>
              {tema === 'dark' ? 'Cambiar a tema claro' : 'Cambiar a tema oscuro'}
            </Entrada>
            <Entrada
              icono={<RefreshCw className={`${icono} ${actualizacion.buscando ? 'animate-spin' : ''}`} aria-hidden />}
              disabled={actualizacion.buscando}
              onSelect={() => actualizacion.buscar()}
            >
              {actualizacion.buscando ? 'Buscando actualización…' : 'Buscar actualización'}
            </Entrada>
            <Entrada icono={<KeyRound className={icono} aria-hidden />} onSelect={() => setContrasena(true)}>
              Cambiar contraseña
            </Entrada>
            {membresias.length >= 2 && (
              <Entrada icono={<Building2 className={icono} aria-hidden />} onSelect={() => elegirEmpresa(null)}>
                Cambiar de empresa
              </Entrada>
            )}
            <Menu.Separator className="my-1 h-px bg-borde" />
            <Entrada icono={<LogOut className="size-4" aria-hidden />} className="text-aviso" onSelect={() => void salir()}>
              Cerrar sesión
            </Entrada>
          </Menu.Content>
        </Menu.Portal>
      </Menu.Root>
      <DialogoContrasena abierto={contrasena} alCambiar={setContrasena} />
    </>
  );
}
