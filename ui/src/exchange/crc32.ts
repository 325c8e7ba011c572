// CRC-32 as ZIP uses it (ISO 3309 / ITU-T V.42): reflected polynomial EDB88320, initial
// value and final exclusive-or FFFFFFFF. Eight bytes per step through eight 256-entry
// tables derived from the first (built once), several times faster than one byte a step
// on archives of tens of megabytes. `previo` continues the checksum of the bytes before these,
// so a member written in pieces gets the checksum of the whole.
const TABLAS: Uint32Array[] = (() => {
  const t = Array.from({ length: 8 }, () => new Uint32Array(256));
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[0]![n] = c >>> 0;
  }
  for (let n = 0; n < 256; n++) {
    let c = t[0]![n]!;
    for (let k = 1; k < 8; k++) {
      c = t[0]![c & 0xff]! ^ (c >>> 8);
      t[k]![n] = c >>> 0;
    }
  }
  return t;
})();

export function crc32(bytes: Uint8Array, previo = 0): number {
  const [t0, t1, t2, t3, t4, t5, t6, t7] = TABLAS as [
    Uint32Array, Uint32Array, Uint32Array, Uint32Array, Uint32Array, Uint32Array, Uint32Array, Uint32Array,
  ];
  let c = (previo ^ 0xffffffff) >>> 0;
  let i = 0;
  const n = bytes.length;
  const fin8 = n - (n % 8);
  while (i < fin8) {
    const a = (bytes[i]! | (bytes[i + 1]! << 8) | (bytes[i + 2]! << 16) | (bytes[i + 3]! << 24)) ^ c;
    c =
      t7[a & 0xff]! ^
      t6[(a >>> 8) & 0xff]! ^
      t5[(a >>> 16) & 0xff]! ^
      t4[a >>> 24]! ^
      t3[bytes[i + 4]!]! ^
      t2[bytes[i + 5]!]! ^
      t1[bytes[i + 6]!]! ^
      t0[bytes[i + 7]!]!;
    i += 8;
  }
  while (i < n) c = t0[(c ^ bytes[i++]!) & 0xff]! ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
