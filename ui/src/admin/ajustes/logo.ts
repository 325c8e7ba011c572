// The business logo in bucket "logos": scaled down and re-encoded in the page before upload.
import { clienteNube } from '../../session/nube';
import { FalloAdministracion } from '../api';

export const LADO_MAXIMO = 400;
export const BYTES_MAXIMOS = 262144;

// The size of the image once its longer side is at most 400 px (never enlarged), each side
// at least 1 px.
export function medidaDelLogo(ancho: number, alto: number): { ancho: number; alto: number } {
  const escala = Math.min(1, LADO_MAXIMO / Math.max(ancho, alto, 1));
  return { ancho: Math.max(1, Math.round(ancho * escala)), alto: Math.max(1, Math.round(alto * escala)) };
}

async function decodificar(archivo: Blob): Promise<ImageBitmap> {
  try {
    return await createImageBitmap(archivo);
  } catch {
    throw new FalloAdministracion('Ese archivo no es una imagen.');
  }
}

function codificar(lienzo: HTMLCanvasElement, tipo: string): Promise<Blob | null> {
  return new Promise((ok) => lienzo.toBlob((b) => ok(b), tipo, 0.85));
}

// WebP at quality 0.85, or PNG where the page cannot write WebP.
export async function prepararLogo(archivo: Blob): Promise<{ datos: Blob; extension: 'webp' | 'png' }> {
  const imagen = await decodificar(archivo);
  const { ancho, alto } = medidaDelLogo(imagen.width, imagen.height);
  const lienzo = document.createElement('canvas');
  lienzo.width = ancho;
  lienzo.height = alto;
  const ctx = lienzo.getContext('2d');
  if (!ctx) throw new FalloAdministracion('No se pudo procesar la imagen.');
  ctx.drawImage(imagen, 0, 0, ancho, alto);
  imagen.close?.();
  let datos = await codificar(lienzo, 'image/webp');
  let extension: 'webp' | 'png' = 'webp';
  if (!datos || datos.type !== 'image/webp') {
    datos = await codificar(lienzo, 'image/png');
    extension = 'png';
  }
  if (!datos) throw new FalloAdministracion('No se pudo procesar la imagen.');
  if (datos.size > BYTES_MAXIMOS) throw new FalloAdministracion('El logo quedó muy pesado. Usa una imagen más sencilla.');
  return { datos, extension };
}

// Uploads the prepared logo and answers its storage path.
export async function subirLogo(empresa: string, archivo: Blob): Promise<string> {
  const { datos, extension } = await prepararLogo(archivo);
  const ruta = `${empresa}/logo-${Date.now()}.${extension}`;
  try {
    const { error } = await clienteNube().storage.from('logos').upload(ruta, datos, { contentType: datos.type, upsert: false });
    if (error) throw error;
  } catch {
    throw new FalloAdministracion('No se pudo subir el logo. Revisa tu conexión e inténtalo de nuevo.');
  }
  return ruta;
}

// Removal errors are ignored: the service sweeps objects nobody points to.
export async function borrarLogo(ruta: string): Promise<void> {
  try {
    await clienteNube().storage.from('logos').remove([ruta]);
  } catch {
    // nothing to tell the user
  }
}
