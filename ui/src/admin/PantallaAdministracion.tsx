import * as Tabs from '@radix-ui/react-tabs';
import { useSearchParams } from 'react-router';
import { useSesion } from '../session/sesion';
import { PestanaBitacora } from './bitacora/PestanaBitacora';
import { PestanaCaja } from './PestanaCaja';
import { PestanaClasificaciones } from './clasificaciones/PestanaClasificaciones';
import { PestanaCobranza } from './ajustes/PestanaCobranza';
import { PestanaNegocio } from './ajustes/PestanaNegocio';
import { PestanaUsuarios } from './usuarios/PestanaUsuarios';

// The six tabs, chosen by the query parameter "ver" (switching replaces the history entry).
export const PESTANAS_ADMINISTRACION = [
  { clave: 'negocio', titulo: 'Negocio' },
  { clave: 'cobranza', titulo: 'Cobranza' },
  { clave: 'usuarios', titulo: 'Usuarios' },
  { clave: 'clasificaciones', titulo: 'Clasific.' },
  { clave: 'caja', titulo: 'Caja' },
  { clave: 'bitacora', titulo: 'Bitácora' },
] as const;

export type PestanaAdministracion = (typeof PESTANAS_ADMINISTRACION)[number]['clave'];

export function pestanaAdministracion(ver: string | null): PestanaAdministracion {
  return PESTANAS_ADMINISTRACION.find((p) => p.clave === ver)?.clave ?? 'negocio';
}

function contenido(p: PestanaAdministracion) {
  switch (p) {
    case 'negocio':
      return <PestanaNegocio />;
    case 'cobranza':
      return <PestanaCobranza />;
    case 'usuarios':
      return <PestanaUsuarios />;
    case 'clasificaciones':
      return <PestanaClasificaciones />;
    case 'caja':
      return <PestanaCaja />;
    case 'bitacora':
      return <PestanaBitacora />;
  }
}

export function PantallaAdministracion() {
  const { actual } = useSesion();
  const [parametros, fijarParametros] = useSearchParams();
  const pestana = pestanaAdministracion(parametros.get('ver'));
  const demo = actual?.empresa.codigo === 'demo';
  return (
    <div className="flex flex-col">
      {demo && (
        <div className="flex flex-wrap items-center gap-2 border-b border-aviso/30 bg-aviso-suave px-4 py-2 text-sm md:px-6">
          <span className="rounded-full bg-aviso px-2 py-0.5 text-xs font-semibold text-white">Datos ficticios</span>
          <span className="text-texto">Empresa de prueba; estos datos no afectan tu negocio real.</span>
        </div>
      )}
      <Tabs.Root
        value={pestana}
        onValueChange={(ver) =>
          fijarParametros(
            (antes) => {
              const siguientes = new URLSearchParams(antes);
              siguientes.set('ver', ver);
              return siguientes;
            },
            { replace: true },
          )
        }
        className="flex flex-col"
      >
        <Tabs.List aria-label="Administración" className="grid grid-cols-3 gap-x-1 border-b border-borde px-2 pt-2 sm:flex sm:pt-3 md:px-6">
          {PESTANAS_ADMINISTRACION.map((p) => (
            <Tabs.Trigger
              key={p.clave}
              value={p.clave}
              className="-mb-px shrink-0 rounded-t-control border-b-2 border-transparent px-3 py-2 text-center text-sm font-medium text-texto-2 hover:text-texto data-[state=active]:border-acento data-[state=active]:text-texto"
            >
              {p.titulo}
            </Tabs.Trigger>
          ))}
        </Tabs.List>
        {PESTANAS_ADMINISTRACION.map((p) => (
          <Tabs.Content key={p.clave} value={p.clave} className="mx-auto w-full max-w-5xl p-3 focus-visible:outline-none md:p-6">
            {p.clave === pestana && contenido(p.clave)}
          </Tabs.Content>
        ))}
      </Tabs.Root>
    </div>
  );
}
