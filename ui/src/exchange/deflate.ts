// Raw Deflate (RFC 1951) through the web view's own compression streams, which run the
// platform's zlib: faster than any JavaScript inflater and nothing to ship.
export class ErrorDemasiadoGrande extends Error {}

async function atravesar(bytes: Uint8Array, transformador: GenericTransformStream, limite = Infinity): Promise<Uint8Array> {
  const escritor = transformador.writable.getWriter();
  // Written and closed without waiting: the reader below drains the output, and waiting
  // for the write first would stall on the stream's back-pressure.
  const escrito = escritor.write(bytes as Uint8Array<ArrayBuffer>).then(() => escritor.close());
  escrito.catch(() => undefined);
  const lector = (transformador.readable as ReadableStream<Uint8Array>).getReader();
  const trozos: Uint8Array[] = [];
  let total = 0;
  for (;;) {
    const { value, done } = await lector.read();
    if (done) break;
    trozos.push(value);
    total += value.length;
    if (total > limite) {
      await lector.cancel();
      throw new ErrorDemasiadoGrande('El contenido inflado pasa del límite.');
    }
  }
  await escrito;
  if (trozos.length === 1) return trozos[0]!;
  const junto = new Uint8Array(total);
  let p = 0;
  for (const t of trozos) {
    junto.set(t, p);
    p += t.length;
  }
  return junto;
}

export function comprimir(bytes: Uint8Array): Promise<Uint8Array> {
  return atravesar(bytes, new CompressionStream('deflate-raw'));
}

// Rejects when the data is not a complete raw Deflate stream, or when it inflates to more
// than `limite` bytes (a file built to exhaust memory stops there).
export function descomprimir(bytes: Uint8Array, limite = Infinity): Promise<Uint8Array> {
  return atravesar(bytes, new DecompressionStream('deflate-raw'), limite);
}
