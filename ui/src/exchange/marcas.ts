// Named spans of the backup and restore work on the page's performance timeline: the
// benchmark reads them to tell the page's own steps from the service's.
export async function medido<T>(nombre: string, trabajo: () => Promise<T> | T): Promise<T> {
  const inicio = performance.now();
  try {
    return await trabajo();
  } finally {
    try {
      performance.measure(nombre, { start: inicio, end: performance.now() });
    } catch {
      // A timeline without measures (some test environments) only loses the figure.
    }
  }
}
