import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import type { Session } from '@supabase/supabase-js';
import { clienteNube } from './nube';
import { cerrarSesion } from './cuentas';
import { equipoActual } from './equipo';
import { fijarMonedaDe, leerMembresias } from './membresias';
import { registrarEnTodas } from './registro';
import { parametrosDeDireccion, quitarDeDireccion, quitarMarcasDeRecuperacion } from './direccion';
import type { ContextoSesion, Membresia } from './tipos';

const CLAVE_SELECCION = 'tandara.empresaSeleccionada';
export const AVISO_ENLACE_VENCIDO = 'El enlace para cambiar la contraseña venció o ya se usó. Pide uno nuevo.';

const Contexto = createContext<ContextoSesion | null>(null);

function leerSeleccion(): string | null {
  try {
    return localStorage.getItem(CLAVE_SELECCION);
  } catch {
    return null;
  }
}

// Loads the memberships and registers the PC with each business before answering.
export async function cargarMembresias(usuarioId: string): Promise<Membresia[]> {
  const cliente = clienteNube();
  const lista = await leerMembresias(cliente, usuarioId);
  await registrarEnTodas(
    cliente,
    lista.map((m) => m.empresa.id),
    await equipoActual(),
  );
  return lista;
}

// The reset link is verified once per run, even if the provider mounts twice.
let pasoDeEnlace: Promise<void> | null = null;
function verificarEnlaceDeRecuperacion(): Promise<void> {
  pasoDeEnlace ??= (async () => {
    const q = parametrosDeDireccion();
    const tokenHash = q.get('token_hash');
    if (!tokenHash || q.get('type') !== 'recovery') return;
    try {
      await clienteNube().auth.verifyOtp({ token_hash: tokenHash, type: 'recovery' });
    } catch {
      // An expired link simply leaves no session; start-up shows the notice.
    }
    quitarDeDireccion(['token_hash', 'type']);
  })();
  return pasoDeEnlace;
}

export function ProveedorSesion({ children }: { children: ReactNode }) {
  const [cargando, setCargando] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [sesion, setSesion] = useState<Session | null>(null);
  const [membresias, setMembresias] = useState<Membresia[]>([]);
  const [seleccion, setSeleccion] = useState<string | null>(leerSeleccion);
  const [recuperando, setRecuperando] = useState(() => parametrosDeDireccion().has('recuperar'));
  const [avisoAcceso, setAvisoAcceso] = useState<string | null>(null);
  const sesionRef = useRef<Session | null>(null);
  const turnoDeCarga = useRef(0);

  const cargar = useCallback(async (s: Session | null, silencioso: boolean) => {
    const turno = ++turnoDeCarga.current;
    if (!silencioso) {
      setError(null);
      setCargando(true);
    }
    try {
      const lista = s ? await cargarMembresias(s.user.id) : [];
      if (turno !== turnoDeCarga.current) return;
      setMembresias(lista);
      if (lista.length === 1) setSeleccion(lista[0].empresa.id);
    } catch (e) {
      if (turno !== turnoDeCarga.current || silencioso) return;
      setError(e instanceof Error && e.message ? e.message : 'Error desconocido');
    } finally {
      if (!silencioso && turno === turnoDeCarga.current) setCargando(false);
    }
  }, []);

  useEffect(() => {
    let vivo = true;
    const auth = clienteNube().auth;
    let suscripcion: { unsubscribe(): void } | null = null;
    (async () => {
      await verificarEnlaceDeRecuperacion();
      const { data } = await auth.getSession();
      if (!vivo) return;
      const inicial = data.session;
      if (!inicial && parametrosDeDireccion().has('recuperar')) {
        quitarMarcasDeRecuperacion();
        setRecuperando(false);
        setAvisoAcceso(AVISO_ENLACE_VENCIDO);
      }
      sesionRef.current = inicial;
      setSesion(inicial);
      void cargar(inicial, false);
      suscripcion = auth.onAuthStateChange((_evento, nueva) => {
        const antes = sesionRef.current?.user.id ?? null;
        sesionRef.current = nueva;
        setSesion(nueva);
        // A token refresh keeps the user: the memberships stay as they are. The load runs
        // after the callback, because the auth client holds its lock while it notifies.
        if ((nueva?.user.id ?? null) !== antes) setTimeout(() => void cargar(nueva, false), 0);
      }).data.subscription;
    })();
    return () => {
      vivo = false;
      suscripcion?.unsubscribe();
    };
  }, [cargar]);

  useEffect(() => {
    try {
      if (seleccion) localStorage.setItem(CLAVE_SELECCION, seleccion);
      else localStorage.removeItem(CLAVE_SELECCION);
    } catch {
      // The selection then lasts for this run only.
    }
  }, [seleccion]);

  const actual = useMemo(() => membresias.find((m) => m.empresa.id === seleccion) ?? null, [membresias, seleccion]);

  // The current currency follows the current business before any screen formats an amount.
  const monedaFijada = useRef<string | null | undefined>(undefined);
  const clave = actual ? `${actual.empresa.id}|${actual.empresa.moneda}` : null;
  if (monedaFijada.current !== clave) {
    monedaFijada.current = clave;
    fijarMonedaDe(actual);
  }

  const elegirEmpresa = useCallback((id: string | null) => setSeleccion(id), []);

  const salir = useCallback(async () => {
    setSeleccion(null);
    await cerrarSesion();
  }, []);

  const recargar = useCallback((silencioso = false) => cargar(sesionRef.current, silencioso), [cargar]);

  const terminarRecuperacion = useCallback(() => {
    quitarMarcasDeRecuperacion();
    setRecuperando(false);
  }, []);

  const valor = useMemo<ContextoSesion>(
    () => ({
      cargando,
      error,
      sesion,
      membresias,
      actual,
      elegirEmpresa,
      salir,
      recargar,
      recuperando,
      terminarRecuperacion,
      avisoAcceso,
    }),
    [cargando, error, sesion, membresias, actual, elegirEmpresa, salir, recargar, recuperando, terminarRecuperacion, avisoAcceso],
  );
  return <Contexto.Provider value={valor}>{children}</Contexto.Provider>;
}

export function useSesion(): ContextoSesion {
  const valor = useContext(Contexto);
  if (!valor) throw new Error('useSesion debe usarse dentro de ProveedorSesion');
  return valor;
}

// For tests of screens that read the session without signing in.
export const ContextoSesionReact = Contexto;
