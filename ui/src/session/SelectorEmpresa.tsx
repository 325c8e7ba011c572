import { Building2 } from 'lucide-react';
import { Boton } from '../common/ui/Boton';
import { TarjetaCentrada } from '../common/ui/Tarjeta';
import { nombreDeEmpresa } from './membresias';
import { useSesion } from './sesion';

export function SelectorEmpresa() {
  const { membresias, elegirEmpresa, salir } = useSesion();
  return (
    <TarjetaCentrada titulo="Elige la empresa">
      <p className="mb-4 text-texto-2">Tu cuenta tiene acceso a varias empresas.</p>
      <div className="flex flex-col gap-2">
        {membresias.map((m) => (
          <Boton
            key={m.empresa.id}
            variante="secundario"
            className="justify-start"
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
    </TarjetaCentrada>
  );
}
