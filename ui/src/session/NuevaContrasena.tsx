import { toast } from 'sonner';
import { Tarjeta } from '../common/ui/Tarjeta';
import { MarcoAcceso } from './acceso/MarcoAcceso';
import { FormularioContrasena } from './FormularioContrasena';
import { useSesion } from './sesion';

// Shown after a password-reset link: the user is signed in through the link.
export function NuevaContrasena() {
  const { terminarRecuperacion } = useSesion();
  return (
    <MarcoAcceso>
      <Tarjeta className="w-full max-w-md">
        <h1 className="mb-1 text-lg font-semibold">Pon tu contraseña nueva</h1>
        <p className="mb-4 text-texto-2">Después entrarás directo a la aplicación.</p>
        <FormularioContrasena
          alTerminar={() => {
            toast.success('Contraseña cambiada');
            terminarRecuperacion();
          }}
        />
      </Tarjeta>
    </MarcoAcceso>
  );
}
