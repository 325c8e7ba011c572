import { Building2 } from 'lucide-react';
import { Boton } from '../common/ui/Boton';
import { Tarjeta } from '../common/ui/Tarjeta';
import { MarcoAcceso } from './acceso/MarcoAcceso';
import { nombreDeEmpresa } from './membresias';
import { useSesion } from './sesion';

export function SelectorEmpresa() {
  const { membresias, elegirEmpresa, salir } = useSesion();
  return (
    <MarcoAcceso>
      <Tarjeta className="w-full max-w-md">
        <h1 className="mb-1 text-lg font-semibold">Elige la empresa</h1>
        <p className="mb-4 text-texto-2">Tu cuenta tiene acceso a varias empresas.</p>
        <div className="flex flex-col gap-2">
          {membresias.map((m) => (
            <Boton
              key={m.empresa.id}
              variante="secundario"
              className="h-11 justify-start"
              icono={<Building2 className="size-4 text-acento" aria-hidden />}
              onClick={() => elegirEmpresa(m.empresa.id)}
            >
              {nombreDeEmpresa(m.empresa)}
            </Boton>
          ))}
        </div>
        <Boton variante="fantasma" className="mt-4" onClick={() => void salir()}>
          Salir
        </Boton>
      </Tarjeta>
    </MarcoAcceso>
  );
}
