import { Boton } from '../common/ui/Boton';
import { CargandoCentrado } from '../common/ui/Girador';
import { TarjetaCentrada } from '../common/ui/Tarjeta';
import { Aplicacion } from '../shell/Aplicacion';
import { NuevaContrasena } from './NuevaContrasena';
import { PantallaAcceso } from './acceso/PantallaAcceso';
import { SelectorEmpresa } from './SelectorEmpresa';
import { useSesion } from './sesion';

// Shows what the session allows, first match wins.
export function PuertaAplicacion() {
  const { cargando, recuperando, sesion, error, membresias, actual, recargar, salir, avisoAcceso } = useSesion();
  if (cargando) return <CargandoCentrado etiqueta="Cargando" />;
  if (recuperando && sesion) return <NuevaContrasena />;
  if (sesion && error) {
    return (
      <TarjetaCentrada titulo="No se pudo cargar">
        <p className="mb-4 text-texto-2">{error}</p>
        <div className="flex gap-2">
          <Boton onClick={() => void recargar()}>Reintentar</Boton>
          <Boton variante="secundario" onClick={() => void salir()}>
            Salir
          </Boton>
        </div>
      </TarjetaCentrada>
    );
  }
  if (sesion && membresias.length === 0) {
    return (
      <TarjetaCentrada titulo="Tu cuenta no tiene empresa">
        <p className="mb-4 text-texto-2">
          {sesion.user.email}
          {' no pertenece a ninguna empresa activa. Pide a tu administrador que te dé acceso.'}
        </p>
        <Boton variante="secundario" onClick={() => void salir()}>
          Salir
        </Boton>
      </TarjetaCentrada>
    );
  }
  // The shell is rebuilt for each business: the key drops every piece of the previous one.
  if (sesion && actual) return <Aplicacion key={actual.empresa.id} />;
  if (sesion) return <SelectorEmpresa />;
  return <PantallaAcceso key={avisoAcceso ?? ''} aviso={avisoAcceso} />;
}
