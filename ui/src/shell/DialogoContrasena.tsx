import { useState } from 'react';
import { toast } from 'sonner';
import { Dialogo } from '../common/ui/Dialogo';
import { FormularioContrasena } from '../session/FormularioContrasena';

// The user menu's password change. It cannot be closed while the change is being sent.
export function DialogoContrasena({ abierto, alCambiar }: { abierto: boolean; alCambiar(abierto: boolean): void }) {
  const [ocupado, setOcupado] = useState(false);
  return (
    <Dialogo
      abierto={abierto}
      alCambiar={alCambiar}
      titulo="Cambiar contraseña"
      descripcion="La usarás la próxima vez que inicies sesión."
      bloqueado={ocupado}
    >
      <FormularioContrasena
        alCambiarOcupado={setOcupado}
        alTerminar={() => {
          setOcupado(false);
          alCambiar(false);
          toast.success('Contraseña cambiada');
        }}
      />
    </Dialogo>
  );
}
