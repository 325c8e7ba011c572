// The document photos in the private bucket "documentos": compressed in the page, uploaded
// without overwriting, shown through signed links reused for 50 minutes.
import { clienteNube } from '../../session/nube';
import { reglas } from '../reglas';

const BUCKET = 'documentos';
const VIGENCIA_S = 3600;
const REUSO_MS = 50 * 60 * 1000;

const enlaces = new Map<string, { url: string; hasta: number }>();

export async function enlaceDeFoto(ruta: string): Promise<string | null> {
  const guardado = enlaces.get(ruta);
  if (guardado && guardado.hasta > Date.now()) return guardado.url;
  try {
    const { data, error } = await clienteNube().storage.from(BUCKET).createSignedUrl(ruta, VIGENCIA_S);
    if (error || !data?.signedUrl) return null;
    enlaces.set(ruta, { url: data.signedUrl, hasta: Date.now() + REUSO_MS });
    return data.signedUrl;
  } catch {
    return null;
  }
}

function codificar(lienzo: HTMLCanvasElement, tipo: string): Promise<Blob | null> {
  return new Promise((listo) => lienzo.toBlob((b) => listo(b), tipo, 0.7));
}

// WebP at 0.7, or JPEG at 0.7 where the page cannot write WebP.
export async function comprimirFoto(archivo: Blob): Promise<Blob> {
  let imagen: ImageBitmap;
  try {
    imagen = await createImageBitmap(archivo);
  } catch {
    throw new Error('No se pudo procesar la foto.');
  }
  const { ancho, alto } = reglas.medidasDeFoto(imagen.width, imagen.height);
  const lienzo = document.createElement('canvas');
  lienzo.width = ancho;
  lienzo.height = alto;
  const ctx = lienzo.getContext('2d');
  if (!ctx || !ancho || !alto) throw new Error('No se pudo procesar la foto.');
  ctx.drawImage(imagen, 0, 0, ancho, alto);
  imagen.close();
  let r = await codificar(lienzo, 'image/webp');
  if (!r || r.type !== 'image/webp') r = await codificar(lienzo, 'image/jpeg');
  if (!r) throw new Error('No se pudo procesar la foto.');
  return r;
}

export async function subirFoto(ruta: string, foto: Blob): Promise<void> {
  let error: unknown = null;
  try {
    ({ error } = await clienteNube().storage.from(BUCKET).upload(ruta, foto, { contentType: foto.type, upsert: false }));
  } catch (e) {
    error = e;
  }
  if (error) throw new Error('No se pudo subir la foto. Revisa tu conexión e inténtalo de nuevo.');
}

// Empty entries are skipped; nothing is sent for an empty list. A failed removal leaves an
// object behind but never stops the screen.
export async function borrarFotos(rutas: (string | null | undefined)[]): Promise<void> {
  const lista = rutas.filter((r): r is string => typeof r === 'string' && r.length > 0);
  if (!lista.length) return;
  try {
    await clienteNube().storage.from(BUCKET).remove(lista);
  } catch {
    // nothing to do: the record no longer points at it
  }
  for (const r of lista) enlaces.delete(r);
}
