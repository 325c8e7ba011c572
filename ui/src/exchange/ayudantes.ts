// Helper threads for the byte work of backups, so inflating, checksumming, parsing and
// compressing tens of megabytes neither freezes the page nor waits for one core. Where a web
// view gives no module workers (or one fails to start) the same work runs on the page itself,
// with the same answers.
import { atendedor, type Atendido, type Pedido } from './trabajoMiembros';

export interface Ayudante {
  pedir<T>(pedido: Pedido, transferir?: Transferable[]): Promise<T>;
}

export class ErrorDeAyudante extends Error {}

export function enLaPagina(): Ayudante {
  const atender = atendedor();
  return {
    pedir: async <T>(pedido: Pedido) => ((await atender(pedido)) as Atendido).valor as T,
  };
}

interface Pendiente {
  pedido: Pedido;
  transferir: Transferable[];
  resolver: (v: unknown) => void;
  rechazar: (e: unknown) => void;
}

function crearTrabajador(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    return new Worker(new URL('./miembros.worker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
}

// Requests wait on the page until the worker has answered its greeting: one that cannot load
// hands them, untouched and in their order, to the page. A worker that fails later fails what
// it was doing (its buffers already went to it).
function enHilo(trabajador: Worker): Ayudante {
  const enviados = new Map<number, Pendiente>();
  const enEspera: Pendiente[] = [];
  let siguiente = 1;
  let listo = false;
  let suplente: Ayudante | null = null;
  const enviar = (p: Pendiente) => {
    const id = siguiente++;
    enviados.set(id, p);
    trabajador.postMessage({ id, pedido: p.pedido }, p.transferir);
  };
  const caer = () => {
    trabajador.terminate();
    const detenido = () => new ErrorDeAyudante('El ayudante de la página se detuvo.');
    for (const p of enviados.values()) p.rechazar(detenido());
    enviados.clear();
    if (listo) {
      suplente = { pedir: () => Promise.reject(detenido()) };
      return;
    }
    suplente = enLaPagina();
    for (const p of enEspera.splice(0)) suplente.pedir(p.pedido).then(p.resolver, p.rechazar);
  };
  trabajador.onmessage = (ev: MessageEvent<{ id: number; ok: boolean; valor?: unknown; mensaje?: string }>) => {
    if (ev.data.id === 0) {
      listo = true;
      for (const p of enEspera.splice(0)) enviar(p);
      return;
    }
    const p = enviados.get(ev.data.id);
    if (!p) return;
    enviados.delete(ev.data.id);
    if (ev.data.ok) p.resolver(ev.data.valor);
    else p.rechazar(new ErrorDeAyudante(ev.data.mensaje ?? ''));
  };
  trabajador.onerror = (ev) => {
    ev.preventDefault();
    caer();
  };
  trabajador.onmessageerror = () => caer();
  trabajador.postMessage({ id: 0, pedido: { tipo: 'hola' } });
  return {
    pedir: <T>(pedido: Pedido, transferir: Transferable[] = []) => {
      if (suplente) return suplente.pedir<T>(pedido);
      return new Promise<T>((resolver, rechazar) => {
        const p: Pendiente = { pedido, transferir, resolver: resolver as (v: unknown) => void, rechazar };
        if (listo) enviar(p);
        else enEspera.push(p);
      });
    },
  };
}

let hechos: Ayudante[] | null = null;

// Enough helpers for the three tables a backup reads at once and a restore's largest members,
// without taking every core of the PC.
export function ayudantes(): Ayudante[] {
  if (hechos) return hechos;
  const nucleos = typeof navigator === 'undefined' ? 1 : navigator.hardwareConcurrency || 1;
  const cuantos = Math.max(1, Math.min(4, nucleos - 1));
  hechos = [];
  for (let i = 0; i < cuantos; i++) {
    const t = crearTrabajador();
    if (!t) {
      hechos = [enLaPagina()];
      break;
    }
    hechos.push(enHilo(t));
  }
  return hechos;
}
