// A helper thread for the byte work of backups (trabajoMiembros.ts): each request is answered
// with the same id, its large buffers moved rather than copied.
import { atendedor, type Pedido } from './trabajoMiembros';

const atender = atendedor();
const ambito = self as unknown as {
  onmessage: ((ev: MessageEvent<{ id: number; pedido: Pedido }>) => void) | null;
  postMessage(mensaje: unknown, transferir: Transferable[]): void;
};

ambito.onmessage = (ev) => {
  const { id, pedido } = ev.data;
  atender(pedido).then(
    ({ valor, transferir }) => ambito.postMessage({ id, ok: true, valor }, transferir),
    (e: unknown) => ambito.postMessage({ id, ok: false, mensaje: e instanceof Error ? e.message : String(e) }, []),
  );
};
