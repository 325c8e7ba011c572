// Raw Deflate (RFC 1951) through the web view's own compression streams, which run the
// platform's zlib: faster than any JavaScript inflater and nothing to ship.
export class ErrorDemasiadoGrande extends Error {}

// Drains a stream's output into one buffer, stopping past `limite` bytes.
async function juntar(lector: ReadableStreamDefaultReader<Uint8Array>, limite = Infinity): Promise<Uint8Array> {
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
  if (trozos.length === 1) return trozos[0]!;
  const junto = new Uint8Array(total);
  let p = 0;
  for (const t of trozos) {
    junto.set(t, p);
    p += t.length;
  }
  return junto;
}

async function atravesar(bytes: Uint8Array, transformador: GenericTransformStream, limite = Infinity): Promise<Uint8Array> {
  const escritor = transformador.writable.getWriter();
  // Written and closed without waiting: the reader below drains the output, and waiting
  // for the write first would stall on the stream's back-pressure.
  const escrito = escritor.write(bytes as Uint8Array<ArrayBuffer>).then(() => escritor.close());
  escrito.catch(() => undefined);
  const junto = await juntar((transformador.readable as ReadableStream<Uint8Array>).getReader(), limite);
  await escrito;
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

// One raw Deflate stream fed piece by piece: the compressor works while the rest of the
// content is still on its way, and `terminar` gives the whole stream. The pieces are queued
// as given and must not change afterwards.
export class CompresorEnFlujo {
  private readonly escritor: WritableStreamDefaultWriter<Uint8Array>;
  private readonly salida: Promise<Uint8Array>;

  constructor() {
    const t = new CompressionStream('deflate-raw');
    this.escritor = t.writable.getWriter() as WritableStreamDefaultWriter<Uint8Array>;
    this.salida = juntar((t.readable as ReadableStream<Uint8Array>).getReader());
    this.salida.catch(() => undefined);
  }

  escribir(bytes: Uint8Array): void {
    this.escritor.write(bytes).catch(() => undefined);
  }

  async terminar(): Promise<Uint8Array> {
    await this.escritor.close();
    return this.salida;
  }

  cancelar(): void {
    this.escritor.abort().catch(() => undefined);
  }
}
