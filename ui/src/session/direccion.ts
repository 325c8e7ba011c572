// The reset-link marks live in the page's query, outside the hash routes.
const MARCAS = ['recuperar', 'code', 'token_hash', 'type'];

export function parametrosDeDireccion(): URLSearchParams {
  return new URLSearchParams(window.location.search);
}

// Removes the given query parameters without adding a history entry.
export function quitarDeDireccion(nombres: string[]): void {
  const url = new URL(window.location.href);
  let cambio = false;
  for (const n of nombres) {
    if (url.searchParams.has(n)) {
      url.searchParams.delete(n);
      cambio = true;
    }
  }
  if (cambio) window.history.replaceState(window.history.state, '', url.pathname + url.search + url.hash);
}

export function quitarMarcasDeRecuperacion(): void {
  quitarDeDireccion(MARCAS);
}

// The address a reset link comes back to: this page with ?recuperar=1.
export function direccionDeRegreso(): string {
  return `${window.location.origin}${window.location.pathname}?recuperar=1`;
}
