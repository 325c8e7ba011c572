// The real cloud service (build/bin/tandara-nube) serving ui/dist on a free loopback port,
// with its own data folder, started by the launcher every node suite shares.
import { binarioNube, lanzarServicio, raiz } from '../../server/tests/node/lanzador.mjs';

export { binarioNube, raiz };

export function iniciarServicio({ demo = false } = {}) {
  return lanzarServicio({ demo, interfaz: true, prefijo: 'tandara-e2e-' });
}

// Waits for a mail to this address and returns the first run of 6 digits in it.
export async function codigoDelCorreo(servicio, para, despuesDe = 0) {
  const limite = Date.now() + 10_000;
  for (;;) {
    const mensajes = servicio.correos().filter((m) => m.para === para);
    if (mensajes.length > despuesDe) {
      const codigo = /\b(\d{6})\b/.exec(mensajes[mensajes.length - 1].texto);
      if (codigo) return codigo[1];
    }
    if (Date.now() > limite) throw new Error(`no llegó el correo para ${para}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Direct calls to the service, as an administrator's client would make them.
export async function entrarDirecto(servicio, correo, contrasena) {
  const r = await fetch(`${servicio.url}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { apikey: servicio.clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: correo, password: contrasena }),
  });
  if (!r.ok) throw new Error(`no se pudo entrar como ${correo}: ${r.status} ${await r.text()}`);
  return (await r.json()).access_token;
}

export async function procedimiento(servicio, token, nombre, args) {
  const r = await fetch(`${servicio.url}/rest/v1/rpc/${nombre}`, {
    method: 'POST',
    headers: { apikey: servicio.clave, authorization: `Bearer ${token}`, 'content-type': 'application/json' },
    body: JSON.stringify(args),
  });
  const texto = await r.text();
  if (!r.ok) throw new Error(`${nombre}: ${r.status} ${texto}`);
  return texto ? JSON.parse(texto) : null;
}
