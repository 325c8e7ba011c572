// The invitation message and how it leaves the PC: WhatsApp's click-to-chat, or the clipboard.
import { toast } from 'sonner';
import { abrirEnlace } from '../../common/enlaces';
import { reglas } from '../reglas';

// Deployment values: the landing page the message links to, and WhatsApp's chat address
// (the rules module's defaults unless the build names others).
const SITIO = (import.meta.env.VITE_SITIO_DESCARGA as string | undefined) || null;
const CHAT = (import.meta.env.VITE_CHAT_WHATSAPP as string | undefined) || null;

export const mensajeInvitacion = (negocio: string, rol: string, codigo: string) => reglas.mensajeInvitacion(negocio, rol, codigo, SITIO);

export function enviarPorWhatsApp(negocio: string, rol: string, codigo: string): void {
  abrirEnlace(reglas.enlaceWhatsAppConTexto(mensajeInvitacion(negocio, rol, codigo), CHAT));
}

export async function copiarMensaje(negocio: string, rol: string, codigo: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(mensajeInvitacion(negocio, rol, codigo));
    toast.success('Mensaje con el enlace y el código copiado. Pégalo donde quieras.');
  } catch {
    toast.error(`No se pudo copiar. Código: ${codigo}`);
  }
}
