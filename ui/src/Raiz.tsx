import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import * as Tooltip from '@radix-ui/react-tooltip';
import { HashRouter } from 'react-router';
import { Toaster } from 'sonner';
import { ProveedorActualizacion } from './admin/actualizacion/ProveedorActualizacion';
import { dentroDelEscritorio } from './common/puente';
import { ProveedorTema, useTema } from './common/tema';
import { TarjetaCentrada } from './common/ui/Tarjeta';
import { PuertaAplicacion } from './session/PuertaAplicacion';
import { Aplicacion } from './shell/Aplicacion';
import { ProveedorSesion } from './session/sesion';

// Reads stay fresh 30 s and are read again when the window regains focus.
export function crearCache(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { staleTime: 30_000, refetchOnWindowFocus: true },
    },
  });
}

const cache = crearCache();

function Notificaciones() {
  const { tema } = useTema();
  return <Toaster position="top-right" richColors closeButton theme={tema} />;
}

export function FaltaServidor() {
  return (
    <TarjetaCentrada titulo="Falta conectar el servidor">
      <p className="text-texto-2">
        Esta copia no sabe a qué servidor conectarse: le faltan la dirección del servidor y su clave publicable.
      </p>
      <p className="mt-2 text-sm text-texto-2">
        {dentroDelEscritorio()
          ? 'El servicio integrado del programa no arrancó; vuelve a abrir el programa.'
          : 'Abre la interfaz desde el servidor, o compílala con VITE_NUBE_URL y VITE_NUBE_CLAVE.'}
      </p>
    </TarjetaCentrada>
  );
}

export function Raiz({ conectada }: { conectada: boolean }) {
  return (
    <ProveedorTema>
      <QueryClientProvider client={cache}>
        <Tooltip.Provider delayDuration={300}>
          <HashRouter>
            {conectada ? (
              <ProveedorActualizacion>
                <ProveedorSesion>
                  <PuertaAplicacion aplicacion={<Aplicacion />} />
                </ProveedorSesion>
              </ProveedorActualizacion>
            ) : (
              <FaltaServidor />
            )}
          </HashRouter>
        </Tooltip.Provider>
        <Notificaciones />
      </QueryClientProvider>
    </ProveedorTema>
  );
}
