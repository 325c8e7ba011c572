import { useState } from 'react';
import { toast } from 'sonner';
import { Dialogo } from '../common/ui/Dialogo';
import { FormularioContrasena } from './FormularioContrasena';

// "Cambiar contraseña" of the user menu.
export function DialogoContrasena({ abierto, alCambiar }: { abierto: boolean; alCambiar(abierto: boolean): void }) {
  const [ocupado, setOcupado] = useState(false);
  return (
    <Dialogo
      abierto={abierto}
      alCambiar={alCambiar}
      bloqueado={ocupado}
      titulo="Cambiar contraseña"
      descripcion="La usarás la próxima vez que inicies sesión."
    >
      {abierto && (
        <FormularioContrasena
          alCambiarOcupado={setOcupado}
          alTerminar={() => {
            alCambiar(false);
            toast.success('Contraseña cambiada');
          }}
        />
      )}
    </Dialogo>
  );
}
