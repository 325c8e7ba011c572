// The published-version record of bucket "versiones", read with a plain GET that bypasses
// every cache; any failure is simply "none".
import { puente } from '../../common/puente';
import { direccionNube } from '../../session/nube';
import { reglas, type VersionPublicada } from '../reglas';

export async function consultarVersionPublicada(plataforma = 'windows', base = direccionNube()): Promise<VersionPublicada | null> {
  if (!base) return null;
  const raiz = base.replace(/\/+$/, '');
  try {
    const r = await fetch(`${raiz}/storage/v1/object/public/versiones/${plataforma}/ultima.json?t=${Date.now()}`, { cache: 'no-store' });
    if (!r.ok) return null;
    return reglas.leerVersionPublicada(await r.json(), raiz);
  } catch {
    return null;
  }
}

// Hands the installer's address to the system's browser; rejects when that did not work.
export async function abrirDescarga(url: string): Promise<void> {
  const p = puente();
  if (p) {
    await p.invocar('plugin:opener|open_url', { url });
    return;
  }
  const ventana = window.open(url, '_blank', 'noopener,noreferrer');
  // With noopener the browser answers null even when it opened; only a thrown error says no.
  void ventana;
}
