import { toast } from 'sonner';
import { TarjetaCentrada } from '../common/ui/Tarjeta';
import { FormularioContrasena } from './FormularioContrasena';
import { useSesion } from './sesion';

// Shown after a password-reset link: the user is signed in through the link.
export function NuevaContrasena() {
  const { terminarRecuperacion } = useSesion();
  return (
    <TarjetaCentrada titulo="Pon tu contraseña nueva">
      <p className="mb-4 text-texto-2">Después entrarás directo a la aplicación.</p>
      <FormularioContrasena
        alTerminar={() => {
          toast.success('Contraseña cambiada');
          terminarRecuperacion();
        }}
      />
    </TarjetaCentrada>
  );
}
