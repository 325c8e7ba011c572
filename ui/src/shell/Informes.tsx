import * as Tabs from '@radix-ui/react-tabs';
import { useSearchParams } from 'react-router';
import { ListaCortes } from '../cash/turno/ListaCortes';
import { PestanaReporte } from '../reports/PestanaReporte';
import { PestanaSemana } from '../reports/PestanaSemana';

// The reports module: its tabs are chosen by the query parameter "ver" (switching tabs
// replaces the history entry, so Back leaves the module).
export const PESTANAS_INFORMES = [
  { clave: 'semana', titulo: 'Semana' },
  { clave: 'cortes', titulo: 'Cortes de caja' },
  { clave: 'reporte', titulo: 'Reporte sem.' },
] as const;

export type PestanaInformes = (typeof PESTANAS_INFORMES)[number]['clave'];

export function pestanaDe(ver: string | null): PestanaInformes {
  return PESTANAS_INFORMES.find((p) => p.clave === ver)?.clave ?? 'semana';
}

export function PantallaInformes() {
  const [parametros, fijarParametros] = useSearchParams();
  const actual = pestanaDe(parametros.get('ver'));
  return (
    <Tabs.Root
      value={actual}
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
      <Tabs.List aria-label="Informes" className="flex gap-1 border-b border-borde px-4 pt-3 md:px-6">
        {PESTANAS_INFORMES.map((p) => (
          <Tabs.Trigger
            key={p.clave}
            value={p.clave}
            className="-mb-px rounded-t-control border-b-2 border-transparent px-3 py-2 text-sm font-medium text-texto-2 hover:text-texto data-[state=active]:border-acento data-[state=active]:text-texto"
          >
            {p.titulo}
          </Tabs.Trigger>
        ))}
      </Tabs.List>
      {PESTANAS_INFORMES.map((p) => (
        <Tabs.Content key={p.clave} value={p.clave} className="focus-visible:outline-none">
          {p.clave === 'semana' ? <PestanaSemana /> : p.clave === 'reporte' ? <PestanaReporte /> : <ListaCortes />}
        </Tabs.Content>
      ))}
    </Tabs.Root>
  );
}
