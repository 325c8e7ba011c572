import * as Dialog from '@radix-ui/react-dialog';
import { X } from 'lucide-react';
import { useState } from 'react';
import { toast } from 'sonner';
import { FormularioContrasena } from '../session/FormularioContrasena';

// The user menu's password change. It cannot be closed while the change is being sent.
export function DialogoContrasena({ abierto, alCambiar }: { abierto: boolean; alCambiar(abierto: boolean): void }) {
  const [ocupado, setOcupado] = useState(false);
  const cambiar = (valor: boolean) => {
    if (!ocupado) alCambiar(valor);
  };
  return (
    <Dialog.Root open={abierto} onOpenChange={cambiar}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-40 bg-black/40" />
        <Dialog.Content
          onEscapeKeyDown={(e) => ocupado && e.preventDefault()}
          onPointerDownOutside={(e) => ocupado && e.preventDefault()}
          className="fixed top-1/2 left-1/2 z-50 w-[calc(100%-2rem)] max-w-md -translate-x-1/2 -translate-y-1/2 rounded-tarjeta border border-borde bg-superficie p-5 shadow-xl"
        >
          <div className="mb-4 flex items-start justify-between gap-4">
            <div>
              <Dialog.Title className="text-lg font-semibold">Cambiar contraseña</Dialog.Title>
              <Dialog.Description className="text-sm text-texto-2">La usarás la próxima vez que inicies sesión.</Dialog.Description>
            </div>
            <Dialog.Close
              disabled={ocupado}
              aria-label="Cerrar"
              className="rounded-control p-1 text-texto-2 hover:bg-superficie-2 disabled:opacity-50"
            >
              <X className="size-5" aria-hidden />
            </Dialog.Close>
          </div>
          <FormularioContrasena
            alCambiarOcupado={setOcupado}
            alTerminar={() => {
              setOcupado(false);
              alCambiar(false);
              toast.success('Contraseña cambiada');
            }}
          />
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
