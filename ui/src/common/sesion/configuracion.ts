import { puente } from '../puente';

export interface ConfiguracionNube {
  url: string;
  clave: string;
}

// Where the cloud service is: inside the desktop host, the host's embedded service; in a
// browser served by the service itself, this origin with the key of /configuracion.json;
// otherwise the build-time values VITE_NUBE_URL and VITE_NUBE_CLAVE. Null without a key.
export async function leerConfiguracionNube(): Promise<ConfiguracionNube | null> {
  const p = puente();
  if (p) return p.nube && p.nube.clave ? { url: p.nube.url, clave: p.nube.clave } : null;
  const deCompilacion = {
    url: (import.meta.env.VITE_NUBE_URL as string | undefined) ?? '',
    clave: (import.meta.env.VITE_NUBE_CLAVE as string | undefined) ?? '',
  };
  if (deCompilacion.clave) return { url: deCompilacion.url || window.location.origin, clave: deCompilacion.clave };
  try {
    const respuesta = await fetch(new URL('configuracion.json', window.location.href), { cache: 'no-store' });
    if (!respuesta.ok) return null;
    const datos = (await respuesta.json()) as { clave?: unknown; url?: unknown; dominio?: unknown; sufijo?: unknown };
    if (typeof datos.clave !== 'string' || !datos.clave) return null;
    const url = typeof datos.url === 'string' && datos.url ? datos.url : window.location.origin;
    return { url, clave: datos.clave };
  } catch {
    return null;
  }
}
