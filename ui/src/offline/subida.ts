// Replaying the capture queue: `subirCola` uploads the entries in capture order, one at a time,
// and the replay driver decides when (at once when the device is online with entries, then
// every 60 s while that lasts, and on "Subir ahora"), registered with the shell's background
// pieces for the current business and member.
import type { QueryClient } from '@tanstack/react-query';
import { useCallback, useSyncExternalStore } from 'react';
import { toast } from 'sonner';
import type { PiezaDeFondo } from '../common/fondo';
import { leerCola, marcarCaptura, quitarCaptura, suscribirCola } from './cola';
import { enLinea, esFallaDeConexion, suscribirConexion, textoDeError } from './conexion';
import { aplicarCaptura, type ResultadoAplicar } from './nube';
import { reglasCola, type AvisoDeSubida, type CapturaPendiente } from './reglas';
import { marcarVistasTrasSubida } from './vistas';

export interface ResultadoSubida {
  subidas: number;
  choque: boolean;
}

export type Aplicar = (empresa: string, entrada: CapturaPendiente) => Promise<ResultadoAplicar>;

const subidasEnCurso = new Map<string, Promise<ResultadoSubida>>();

// Replays the queue as it is now. A second call while one runs shares it. A lost connection
// stops quietly (the entry waits for the next replay); any other failure, or an entry the
// service does not take, is stored as the entry's `choque` and stops the queue there.
export function subirCola(empresa: string, usuario: string, aplicar: Aplicar = aplicarCaptura): Promise<ResultadoSubida> {
  const k = reglasCola.claveDeCola(empresa, usuario);
  const previa = subidasEnCurso.get(k);
  if (previa) return previa;
  const subida = (async (): Promise<ResultadoSubida> => {
    let subidas = 0;
    for (const { id } of [...leerCola(empresa, usuario)]) {
      // Entries are looked up again by id: one resolved meanwhile is no longer there.
      const entrada = leerCola(empresa, usuario).find((e) => e.id === id);
      if (!entrada) continue;
      if (entrada.choque) return { subidas, choque: true };
      let resultado: ResultadoAplicar;
      try {
        resultado = await aplicar(empresa, entrada);
      } catch (e) {
        if (esFallaDeConexion(e)) return { subidas, choque: false };
        marcarCaptura(empresa, usuario, id, { choque: { motivo: 'error', mensaje: textoDeError(e) } });
        return { subidas, choque: true };
      }
      const choque = reglasCola.choqueDeResultado(resultado);
      if (choque) {
        marcarCaptura(empresa, usuario, id, { choque });
        return { subidas, choque: true };
      }
      quitarCaptura(empresa, usuario, id);
      subidas++;
    }
    return { subidas, choque: false };
  })().finally(() => subidasEnCurso.delete(k));
  subidasEnCurso.set(k, subida);
  return subida;
}

export const ESPERA_TRAS_SUBIDA_MS = 5_000;
export const CADA_SUBIDA_MS = 60_000;

// What the banner reads of the driver, and the entry waiting for the member's review.
export interface EstadoDelMotor {
  subiendo: boolean;
  revisar: string | null;
}

const REPOSO: EstadoDelMotor = Object.freeze({ subiendo: false, revisar: null });

interface Motor {
  subirAhora(): Promise<ResultadoSubida>;
  terminarRevision(): void;
  revisar(id: string): void;
  estado(): EstadoDelMotor;
  suscribir(alCambiar: () => void): () => void;
  detener(): void;
}

const motores = new Map<string, Motor>();
// The banner finds the running driver of its business and member through these.
const oyentesDeMotores = new Set<() => void>();

export interface OpcionesMotor {
  empresa: string;
  usuario: string;
  cache: QueryClient;
  aplicar?: Aplicar;
  avisar?(aviso: AvisoDeSubida): void;
  ahora?(): number;
}

function avisarConNotificacion({ tipo, texto }: AvisoDeSubida): void {
  if (tipo === 'exito') toast.success(texto);
  else if (tipo === 'info') toast.info(texto);
}

// The replay driver for one business and member.
export function crearMotorSubida({ empresa, usuario, cache, aplicar = aplicarCaptura, avisar = avisarConNotificacion, ahora = Date.now }: OpcionesMotor): Motor {
  const k = reglasCola.claveDeCola(empresa, usuario);
  let estado: EstadoDelMotor = REPOSO;
  let finUltima: number | null = null;
  let ciclo: number | null = null;
  let enCurso: Promise<ResultadoSubida> | null = null;
  let detenido = false;
  const oyentes = new Set<() => void>();

  const fijar = (cambios: Partial<EstadoDelMotor>) => {
    estado = { ...estado, ...cambios };
    for (const oyente of [...oyentes]) oyente();
  };
  const hayQueSubir = () => enLinea() && leerCola(empresa, usuario).length > 0;

  const lanzar = (manual: boolean): Promise<ResultadoSubida> => {
    if (enCurso) return enCurso;
    fijar({ subiendo: true });
    enCurso = subirCola(empresa, usuario, aplicar)
      .catch((e: unknown): ResultadoSubida => {
        console.warn('Subida de la cola:', e);
        return { subidas: 0, choque: false };
      })
      .then(async (r) => {
        finUltima = ahora();
        enCurso = null;
        if (detenido) return r;
        fijar({ subiendo: false });
        if (r.subidas > 0) await marcarVistasTrasSubida(cache, empresa);
        avisar(reglasCola.avisoDeSubida(r.subidas, manual, r.choque));
        if (r.choque) {
          const primera = leerCola(empresa, usuario).find((e) => e.choque);
          if (primera) fijar({ revisar: primera.id });
        }
        return r;
      });
    return enCurso;
  };

  const pararCiclo = () => {
    if (ciclo !== null) window.clearInterval(ciclo);
    ciclo = null;
  };

  // On every change of the online flag or of the number of entries.
  let cuantas = leerCola(empresa, usuario).length;
  let conectado = enLinea();
  const alCambiar = (forzar = false) => {
    const n = leerCola(empresa, usuario).length;
    const e = enLinea();
    if (!forzar && n === cuantas && e === conectado) return;
    cuantas = n;
    conectado = e;
    if (detenido || !hayQueSubir()) {
      pararCiclo();
      return;
    }
    if (finUltima === null || ahora() - finUltima >= ESPERA_TRAS_SUBIDA_MS) void lanzar(false);
    ciclo ??= window.setInterval(() => {
      if (hayQueSubir()) void lanzar(false);
      else pararCiclo();
    }, CADA_SUBIDA_MS);
  };
  const dejarCola = suscribirCola(empresa, usuario, () => alCambiar());
  const dejarConexion = suscribirConexion(() => alCambiar());

  const motor: Motor = {
    subirAhora: () => lanzar(true),
    // The review is over, whatever the member chose: the queue goes on with what is left.
    terminarRevision() {
      fijar({ revisar: null });
      void lanzar(false);
    },
    revisar(id) {
      fijar({ revisar: id });
    },
    estado: () => estado,
    suscribir(alCambio) {
      oyentes.add(alCambio);
      return () => oyentes.delete(alCambio);
    },
    detener() {
      detenido = true;
      pararCiclo();
      dejarCola();
      dejarConexion();
      if (motores.get(k) === motor) motores.delete(k);
      estado = REPOSO;
      for (const oyente of [...oyentes]) oyente();
    },
  };
  motores.set(k, motor);
  for (const oyente of [...oyentesDeMotores]) oyente();
  // Online with entries left from before: at once.
  alCambiar(true);
  return motor;
}

export function motorDe(empresa: string, usuario: string): Motor | undefined {
  return motores.get(reglasCola.claveDeCola(empresa, usuario));
}

export function useEstadoDelMotor(empresa: string | null | undefined, usuario: string | null | undefined): EstadoDelMotor {
  const suscribir = useCallback((alCambiar: () => void) => {
    let dejarMotor: (() => void) | undefined;
    const enlazar = () => {
      dejarMotor?.();
      dejarMotor = empresa && usuario ? motorDe(empresa, usuario)?.suscribir(alCambiar) : undefined;
      alCambiar();
    };
    oyentesDeMotores.add(enlazar);
    enlazar();
    return () => {
      oyentesDeMotores.delete(enlazar);
      dejarMotor?.();
    };
  }, [empresa, usuario]);
  const leer = useCallback(() => (empresa && usuario ? (motorDe(empresa, usuario)?.estado() ?? REPOSO) : REPOSO), [empresa, usuario]);
  return useSyncExternalStore(suscribir, leer, leer);
}

// The shell's background piece: one driver for the signed-in member in the current business.
export const piezaSubidaCola: PiezaDeFondo = {
  clave: 'subida-cola',
  iniciar: ({ empresaId, usuario, cache }) => {
    const motor = crearMotorSubida({ empresa: empresaId, usuario, cache });
    return () => {
      motor.detener();
      for (const oyente of [...oyentesDeMotores]) oyente();
    };
  },
};
