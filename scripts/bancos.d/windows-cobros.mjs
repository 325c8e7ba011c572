// Payments per second of the Windows service under Wine beside the Linux one, in the same run
// and with the same measurement (libro-cobros.mjs): a sanity ratio of the port, not a figure
// for Windows. Writes docs/windows-rendimiento.md.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';

const raiz = new URL('../..', import.meta.url).pathname;
const PAGOS = process.env.BANCO_PAGOS || '600';

function medir(nube) {
  const salida = execFileSync('node', [join(raiz, 'scripts/bancos.d/libro-cobros.mjs')], {
    env: { ...process.env, BANCO_NUBE: nube, BANCO_SIN_DOCS: '1', BANCO_PAGOS: PAGOS },
    encoding: 'utf8',
  });
  const filas = [...salida.matchAll(/cobros con (\d+) cliente\(s\): (\d+) pagos\/s, p50 ([\d.]+) ms, p99 ([\d.]+) ms/g)];
  if (filas.length !== 2) throw new Error(`salida inesperada: ${salida}`);
  return filas.map((m) => ({ concurrentes: +m[1], porSegundo: +m[2], p50: +m[3], p99: +m[4] }));
}

const linux = medir(join(raiz, 'build/bin/tandara-nube'));
const windows = medir(join(raiz, 'scripts/windows/nube-wine.sh'));
for (let i = 0; i < 2; i++) {
  console.log(`cobros con ${linux[i].concurrentes} cliente(s): Linux ${linux[i].porSegundo} pagos/s, Windows bajo Wine ` +
    `${windows[i].porSegundo} pagos/s (${(windows[i].porSegundo / linux[i].porSegundo).toFixed(2)}×)`);
}
writeFileSync(join(raiz, 'docs/windows-rendimiento.md'), `# El servicio de Windows bajo Wine frente al de Linux

Pagos registrados por segundo (\`cobranza_preparar\` + \`cobranza_registrar\`, como el diálogo de
cobro), medidos igual que en \`docs/ledger-rendimiento.md\` pero con ${PAGOS} pagos por fase, en la
misma corrida: \`build/bin/tandara-nube\` (Linux) y \`tandara-nube.exe\` compilado con mingw-w64 y
ejecutado por Wine. Es una razón de cordura del puerto (mismo código, otra capa del sistema:
WSAPoll, Winsock y el sistema de archivos de Wine), no una cifra de Windows real. Lo mide
\`scripts/bancos.d/75-windows-cobros.sh\` (\`make bench\`).

| clientes simultáneos | Linux pagos/s | Windows (Wine) pagos/s | razón | p50 Linux / Wine (ms) | p99 Linux / Wine (ms) |
|---|---|---|---|---|---|
${linux.map((l, i) => { const w = windows[i]; return `| ${l.concurrentes} | ${l.porSegundo} | ${w.porSegundo} | ${(w.porSegundo / l.porSegundo).toFixed(2)} | ${l.p50.toFixed(2)} / ${w.p50.toFixed(2)} | ${l.p99.toFixed(2)} / ${w.p99.toFixed(2)} |`; }).join('\n')}

Máquina: ${cpus().length} × ${cpus()[0]?.model ?? 'desconocido'}; node ${process.version}; ${new Date().toISOString().slice(0, 10)}.
`);
