// The test environment's Blob has no text(); its FileReader reads one.
export function textoDe(b: Blob): Promise<string> {
  return new Promise((resolver, rechazar) => {
    const r = new FileReader();
    r.onload = () => resolver(String(r.result));
    r.onerror = () => rechazar(r.error);
    r.readAsText(b);
  });
}
