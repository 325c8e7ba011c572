import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import icono from '../recursos/icono.svg';
import { clienteNube } from './sesion/nube';
import type { Empresa } from './sesion/tipos';

const CINCUENTA_MINUTOS = 50 * 60 * 1000;

// A signed link (valid one hour) to the business logo in bucket "logos"; none when it cannot be read.
export async function enlaceLogo(ruta: string): Promise<string | null> {
  const { data, error } = await clienteNube().storage.from('logos').createSignedUrl(ruta, 3600);
  return error || !data?.signedUrl ? null : data.signedUrl;
}

// The link is reused for 50 minutes, well inside its hour of validity.
export function useEnlaceLogo(ruta: string | null) {
  return useQuery({
    queryKey: ['logo', ruta],
    queryFn: () => enlaceLogo(ruta!),
    enabled: !!ruta,
    staleTime: CINCUENTA_MINUTOS,
    gcTime: CINCUENTA_MINUTOS,
    refetchOnWindowFocus: false,
    retry: false,
  });
}

// The business logo, or the application icon when there is none or it cannot be loaded.
export function LogoNegocio({ empresa, className = 'size-9' }: { empresa: Pick<Empresa, 'logoRuta'>; className?: string }) {
  const { data: enlace } = useEnlaceLogo(empresa.logoRuta);
  const [fallo, setFallo] = useState<string | null>(null);
  const usable = enlace && fallo !== enlace ? enlace : null;
  return (
    <img
      src={usable ?? icono}
      alt=""
      onError={() => setFallo(enlace ?? null)}
      className={`${className} shrink-0 rounded-control object-contain ${usable ? 'bg-white' : ''}`}
    />
  );
}
