// The avatar's letters: the first letter of the first two pieces of the name, split at
// blanks, ".", "_" and "-" ("maria_luisa.g" gives ML, one word gives one letter).
export function iniciales(nombre: string): string {
  return nombre
    .split(/[\s._-]+/u)
    .filter(Boolean)
    .slice(0, 2)
    .map((pieza) => (Array.from(pieza)[0] ?? '').toUpperCase())
    .join('');
}
