import { Fragment, type ReactNode } from 'react';
import { Boton } from '../common/ui/Boton';
import { CargandoCentrado } from '../common/ui/Girador';
import { Tarjeta } from '../common/ui/Tarjeta';
import { MarcoAcceso } from './acceso/MarcoAcceso';
import { NuevaContrasena } from './NuevaContrasena';
import { PantallaAcceso } from './acceso/PantallaAcceso';
import { ReregistroEquipo } from './ReregistroEquipo';
import { SelectorEmpresa } from './SelectorEmpresa';
import { useSesion } from './sesion';

// Shows what the session allows, first match wins. The application itself comes from the
// root (`aplicacion`), so the session never reaches up into the shell.
export function PuertaAplicacion({ aplicacion }: { aplicacion: ReactNode }) {
  const { cargando, recuperando, sesion, error, membresias, actual, recargar, salir, avisoAcceso } = useSesion();
  if (cargando) return <CargandoCentrado etiqueta="Cargando" />;
  if (recuperando && sesion) return <NuevaContrasena />;
  if (sesion && error) {
    return (
      <Aviso titulo="No se pudo cargar">
        <p className="mb-4 text-texto-2">{error}</p>
        <div className="flex gap-2">
          <Boton onClick={() => void recargar()}>Reintentar</Boton>
          <Boton variante="secundario" onClick={() => void salir()}>
            Salir
          </Boton>
        </div>
      </Aviso>
    );
  }
  if (sesion && membresias.length === 0) {
    return (
      <Aviso titulo="Tu cuenta no tiene empresa">
        <p className="mb-4 text-texto-2">
          {sesion.user.email}
          {' no pertenece a ninguna empresa activa. Pide a tu administrador que te dé acceso.'}
        </p>
        <Boton variante="secundario" onClick={() => void salir()}>
          Salir
        </Boton>
      </Aviso>
    );
  }
  // The shell is rebuilt for each business: the key drops every piece of the previous one.
  if (sesion && actual) {
    return (
      <Fragment key={actual.empresa.id}>
        <ReregistroEquipo empresaId={actual.empresa.id} />
        {aplicacion}
      </Fragment>
    );
  }
  if (sesion) return <SelectorEmpresa />;
  return <PantallaAcceso key={avisoAcceso ?? ''} aviso={avisoAcceso} />;
}

// The gate's own states keep the access frame, so the brand and the theme switch stay.
function Aviso({ titulo, children }: { titulo: string; children: ReactNode }) {
  return (
    <MarcoAcceso>
      <Tarjeta className="w-full max-w-md">
        <h1 className="mb-2 text-lg font-semibold">{titulo}</h1>
        {children}
      </Tarjeta>
    </MarcoAcceso>
  );
}
