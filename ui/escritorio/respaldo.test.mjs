// Backups inside the real desktop window: the byte work runs on the page's helper threads
// (module workers served from the program's embedded files), "Respaldar ahora" stores an
// archive through the real bridge, and the same helper opens and checks a member the way a
// restore does, the checksum checked by the web view's own zlib.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { accesosDemo, ayudas, crearCasa } from './sonda.mjs';

const casa = crearCasa('tandara-ventana-respaldo-');
after(() => casa.borrar());

function archivos(carpeta) {
  return readdirSync(carpeta).flatMap((n) => {
    const ruta = join(carpeta, n);
    return statSync(ruta).isDirectory() ? archivos(ruta) : [ruta];
  });
}

test('dentro de la ventana: el respaldo con sus ayudantes y un miembro abierto como al restaurar', { timeout: 300_000 }, async () => {
  const primero = await casa.enLaVentana(`${ayudas}
    await esperar(() => boton('Ya tengo cuenta'), 'la portada');
    return true;`);
  const { admin } = accesosDemo(primero.salida);

  const { valor } = await casa.enLaVentana(`${ayudas}
    const hilos = [];
    const Original = window.Worker;
    window.Worker = class extends Original {
      constructor(url, opciones) {
        super(url, opciones);
        const h = { url: String(url), fallo: null };
        hilos.push(h);
        this.addEventListener('error', (e) => (h.fallo = e.message || 'error'));
      }
    };
    await entrarComoAdministrador(${JSON.stringify(admin.correo)}, ${JSON.stringify(admin.contrasena)});
    location.hash = '#/exportar';
    (await esperar(() => boton('Respaldar ahora'), 'Respaldar ahora')).click();
    await esperar(() => document.body.innerText.includes('Respaldo guardado en esta PC.') || document.body.innerText.match(/Última copia: .*/), 'el respaldo guardado', 60000);

    // The helper itself: a table member put together from one page, then opened as a restore
    // opens it, with the right checksum, a wrong one and a wrong recorded size.
    const url = hilos[0] && hilos[0].url;
    const h = new Original(url, { type: 'module' });
    let n = 0;
    const pedir = (pedido) => new Promise((resolver) => {
      const id = n++;
      const oir = (ev) => { if (ev.data.id === id) { h.removeEventListener('message', oir); resolver(ev.data); } };
      h.addEventListener('message', oir);
      h.postMessage({ id, pedido });
    });
    await pedir({ tipo: 'hola' });
    await pedir({ tipo: 'empezar', tabla: 1 });
    const pagina = await pedir({ tipo: 'pagina', tabla: 1, bytes: new TextEncoder().encode('{"filas":[{"id":1,"n":"Ñoño"},{"id":2}],"siguiente":null}') });
    const t = (await pedir({ tipo: 'terminar', tabla: 1 })).valor;
    const abrir = async (crc, tamano) => {
      const r = (await pedir({ tipo: 'abrir', pedido: { datos: t.datos.slice(), metodo: 8, crc, tamano, tabla: true } })).valor;
      return r.danado ? { danado: true } : { danado: false, valido: r.valido, filas: r.filas, texto: new TextDecoder().decode(r.bytes) };
    };
    const abiertos = [await abrir(t.crc, t.tamano), await abrir((t.crc ^ 1) >>> 0, t.tamano), await abrir(t.crc, t.tamano + 3)];
    h.terminate();
    return { hilos, pagina: pagina.valor, filas: t.filas, abiertos };`);

  assert.ok(valor.hilos.length > 0, 'el respaldo no usó ayudantes');
  for (const h of valor.hilos) {
    assert.match(h.url, /\/assets\/miembros\.worker-[\w-]+\.js$/);
    assert.equal(h.fallo, null, h.url);
  }
  assert.deepEqual(valor.pagina, { ok: true, filas: 2, siguiente: null });
  assert.equal(valor.filas, 2);
  const miembro = { danado: false, valido: true, filas: 2, texto: '[{"id":1,"n":"Ñoño"},{"id":2}]' };
  assert.deepEqual(valor.abiertos, [miembro, { danado: true }, miembro]);

  // The stored archive: every member's checksum right, every table as long as its count.
  const zips = archivos(casa.casa).filter((r) => /respaldo_[^/]+\.zip$/.test(r));
  assert.equal(zips.length, 1, zips.join(', '));
  const revision = execFileSync('python3', ['-c', `
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
malo = z.testzip()
m = json.loads(z.read('manifiesto.json'))
largos = {t: len(json.loads(z.read('tablas/%s.json' % t))) for t in m['tablas']}
print(json.dumps({'malo': malo, 'conteos': m['conteos'], 'largos': largos}))
`, zips[0]], { encoding: 'utf8' });
  const { malo, conteos, largos } = JSON.parse(revision);
  assert.equal(malo, null);
  for (const [t, n] of Object.entries(conteos)) assert.equal(largos[t], n, t);
  assert.ok(largos.clientes > 0 && largos.pagos > 0);
});
