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

// A gzip stream is a raw Deflate stream between a header and a trailer that holds the CRC-32
// and the size of the content (RFC 1952): the platform's zlib computes and checks that
// checksum far faster than JavaScript can.
const GZIP_ID1 = 0x1f;
const GZIP_ID2 = 0x8b;

// The raw Deflate stream inside a gzip stream, with the trailer's checksum and size; null
// for anything but a single well-formed member.
export function deGzip(gz: Uint8Array): { datos: Uint8Array; crc: number; tamano: number } | null {
  if (gz.length < 18 || gz[0] !== GZIP_ID1 || gz[1] !== GZIP_ID2 || gz[2] !== 8) return null;
  const banderas = gz[3]!;
  let p = 10;
  if (banderas & 4) p += 2 + (gz[10]! | (gz[11]! << 8));
  for (const bandera of [8, 16]) {
    if (!(banderas & bandera)) continue;
    while (p < gz.length && gz[p] !== 0) p++;
    p++;
  }
  if (banderas & 2) p += 2;
  if (p > gz.length - 8) return null;
  const v = new DataView(gz.buffer, gz.byteOffset, gz.byteLength);
  return { datos: gz.subarray(p, gz.length - 8), crc: v.getUint32(gz.length - 8, true), tamano: v.getUint32(gz.length - 4, true) };
}

// Inflates a raw Deflate stream as a gzip one with the given checksum and size (modulo 2^32):
// rejects when the stream is broken or when what comes out does not match them.
export function descomprimirComprobando(datos: Uint8Array, crc: number, tamano: number): Promise<Uint8Array> {
  const gz = new Uint8Array(10 + datos.length + 8);
  gz.set([GZIP_ID1, GZIP_ID2, 8, 0, 0, 0, 0, 0, 0, 0xff]);
  gz.set(datos, 10);
  const v = new DataView(gz.buffer);
  v.setUint32(10 + datos.length, crc >>> 0, true);
  v.setUint32(14 + datos.length, tamano >>> 0, true);
  return atravesar(gz, new DecompressionStream('gzip'));
}

// One raw Deflate stream fed piece by piece: the compressor works while the rest of the
// content is still on its way, and `terminar` gives the whole stream with the CRC-32 and size
// of what went in. The pieces are queued as given and must not change afterwards.
export class CompresorEnFlujo {
  private readonly escritor: WritableStreamDefaultWriter<Uint8Array>;
  private readonly salida: Promise<Uint8Array>;

  constructor() {
    const t = new CompressionStream('gzip');
    this.escritor = t.writable.getWriter() as WritableStreamDefaultWriter<Uint8Array>;
    this.salida = juntar((t.readable as ReadableStream<Uint8Array>).getReader());
    this.salida.catch(() => undefined);
  }

  escribir(bytes: Uint8Array): void {
    if (bytes.length > 0) this.escritor.write(bytes).catch(() => undefined);
  }

  async terminar(): Promise<{ datos: Uint8Array; crc: number; tamano: number }> {
    await this.escritor.close();
    const r = deGzip(await this.salida);
    if (!r) throw new Error('La compresión no dio un flujo gzip.');
    return r;
  }

  cancelar(): void {
    this.escritor.abort().catch(() => undefined);
  }
}
