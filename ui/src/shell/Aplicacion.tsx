import { nombreDeEmpresa } from '../session/membresias';
import { useSesion } from '../session/sesion';
import { Boton } from '../common/ui/Boton';

// The shell for the current business (side bar, header, routes); mounted by PuertaAplicacion.
export function Aplicacion() {
  const { actual, salir } = useSesion();
  if (!actual) return null;
  return (
    <div className="p-6">
      <h1 className="text-xl font-semibold">{nombreDeEmpresa(actual.empresa)}</h1>
      <p className="text-texto-2">Tandara Morvik</p>
      <Boton variante="secundario" className="mt-4" onClick={() => void salir()}>
        Cerrar sesión
      </Boton>
    </div>
  );
}
