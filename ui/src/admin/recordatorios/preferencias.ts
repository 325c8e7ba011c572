// The daily reminders of this device: the schedule and sound in local storage, whether they
// are on, the browser's notification permission and the test notification. The checks and
// the half-hour candidates are the rules module's.
import { toast } from 'sonner';
import { nucleo } from '../../common/nucleo';

export const CLAVE_PREFERENCIAS = 'tandara.recordatorios.preferencias';
export const CLAVE_ACTIVADOS = 'tandara.recordatorios.atrasados';

export interface PreferenciasRecordatorio {
  horarios: string[];
  sonido: 'llamada' | 'normal' | string;
}

interface Reglas {
  validarPreferencias(valor: unknown): { error: string | null; preferencias: PreferenciasRecordatorio | null };
  leerPreferencias(guardado: string | null): PreferenciasRecordatorio;
  ajustarCantidad(horarios: string[], cantidad: unknown): string[];
  textoAvisoDePrueba(horarios: string[]): string;
}
export const reglas = nucleo as unknown as Reglas;

function leer(clave: string): string | null {
  try {
    return localStorage.getItem(clave);
  } catch {
    return null;
  }
}

export function cargarPreferencias(): PreferenciasRecordatorio {
  return reglas.leerPreferencias(leer(CLAVE_PREFERENCIAS));
}

// Throws the check's sentence, or the storage failure's.
export function guardarPreferencias(valor: PreferenciasRecordatorio): void {
  const v = reglas.validarPreferencias(valor);
  if (v.error || !v.preferencias) throw new Error(v.error ?? 'No se pudieron guardar los horarios.');
  try {
    localStorage.setItem(CLAVE_PREFERENCIAS, JSON.stringify(v.preferencias));
  } catch {
    throw new Error('No se pudieron conservar los horarios en este dispositivo.');
  }
}

// Any value other than "0" (or none) means on.
export function recordatoriosActivados(): boolean {
  return leer(CLAVE_ACTIVADOS) !== '0';
}

export async function permisoDeNotificaciones(): Promise<boolean> {
  if (typeof Notification === 'undefined') return false;
  if (Notification.permission === 'granted') return true;
  if (Notification.permission === 'denied') return false;
  try {
    return (await Notification.requestPermission()) === 'granted';
  } catch {
    return false;
  }
}

export async function activarRecordatorios(activar: boolean, apagado = 'Recordatorios diarios desactivados.'): Promise<void> {
  if (activar) await permisoDeNotificaciones();
  try {
    localStorage.setItem(CLAVE_ACTIVADOS, activar ? '1' : '0');
  } catch {
    /* the switch still shows the choice for this session */
  }
  toast.success(activar ? 'Recordatorios activados en la app. Verifica los permisos del teléfono.' : apagado);
}

export async function probarAviso(sinPermiso = 'Acepta el permiso de notificaciones en tu celular y vuelve a probar.'): Promise<void> {
  if (typeof Notification !== 'undefined' && Notification.permission === 'granted') {
    new Notification('Tandara Morvik · Recordatorios activos', { body: reglas.textoAvisoDePrueba(cargarPreferencias().horarios) });
    toast.success('Notificación de prueba enviada.');
  } else {
    toast.error(sinPermiso);
  }
}
