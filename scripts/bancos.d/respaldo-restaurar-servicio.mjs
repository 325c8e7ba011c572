// The restore of a business of about 200,000 records timed on the service alone, from node: the
// demo business copied over and over (every copy a consistent ledger of its own, so the balance
// check replays real accounts) is sent once as one JSON body to `respaldo_restaurar` of a new
// business per round. The body is serialised once beforehand, so the figure is the service's:
// reading the body, checking, writing, replaying the accounts, committing. VUELTAS sets the
// rounds (3 by default). Figures in docs/intercambio.md.
import { join } from 'node:path';
import { lanzarServicio, raiz } from '../../server/tests/node/lanzador.mjs';
import { banco, mediana } from './negocio-grande.mjs';

const VUELTAS = Number(process.env.VUELTAS ?? 3);

const nucleo = await (await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'))).default();
const s = await lanzarServicio({ demo: true, ajustes: { argon2_memoria_kib: 8192, argon2_pasadas: 1 }, prefijo: 'tandara-banco-restaurar-' });
const { rpc, negocioNuevo, archivoGrande } = banco(s, nucleo);

try {
  const archivo = await archivoGrande();
  const veces = [];
  let hecho, bytes = 0;
  for (let k = 0; k < VUELTAS; k++) {
    const destino = await negocioNuevo(`Préstamos Restaurados ${k + 1}`);
    const cuerpo = JSON.stringify({ p_empresa: destino.id, p_solicitud: crypto.randomUUID(), p_respaldo: { manifiesto: archivo.manifiesto, tablas: archivo.tablas } });
    bytes = cuerpo.length;
    const t0 = performance.now();
    hecho = await rpc(destino.token, 'respaldo_restaurar', cuerpo);
    veces.push(performance.now() - t0);
  }
  console.log(
    `restauración de ${archivo.registros} registros (${hecho.clientes} clientes, ${hecho.pagos} pagos y faltas, ` +
      `${(bytes / 1e6).toFixed(1)} MB) en el servicio, mediana de ${VUELTAS}: ${Math.round(mediana(veces))} ms; vueltas ${JSON.stringify(veces.map(Math.round))}`,
  );
  if (process.env.SALIDA_SERVICIO) console.log(s.salida());
} finally {
  await s.detener();
}
