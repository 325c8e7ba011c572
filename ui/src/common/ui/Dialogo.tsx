import * as Dialog from '@radix-ui/react-dialog';
import { X } from 'lucide-react';
import type { ReactNode } from 'react';

interface Props {
  abierto: boolean;
  alCambiar(abierto: boolean): void;
  titulo: string;
  descripcion?: string;
  // While a call is in flight the dialog cannot be closed (Escape, outside click, the X).
  bloqueado?: boolean;
  children: ReactNode;
  ancho?: string;
}

export function Dialogo({ abierto, alCambiar, titulo, descripcion, bloqueado = false, children, ancho = 'max-w-md' }: Props) {
  return (
    <Dialog.Root open={abierto} onOpenChange={(v) => (!bloqueado || v) && alCambiar(v)}>
      <Dialog.Portal>
        {/* No backdrop blur: without a GPU it repaints the whole window on every change under a
            dialog (about 60 ms a frame here) for a 1 px effect nobody sees. */}
        <Dialog.Overlay className="fixed inset-0 z-40 bg-black/40" />
        <Dialog.Content
          className={`fixed left-1/2 top-1/2 z-50 max-h-[90vh] w-[calc(100vw-2rem)] ${ancho} -translate-x-1/2 -translate-y-1/2 overflow-y-auto rounded-tarjeta border border-borde bg-superficie p-5 shadow-xl`}
          onEscapeKeyDown={(e) => bloqueado && e.preventDefault()}
          onPointerDownOutside={(e) => bloqueado && e.preventDefault()}
          onInteractOutside={(e) => bloqueado && e.preventDefault()}
          {...(descripcion ? {} : { 'aria-describedby': undefined })}
        >
          <div className="mb-4 flex items-start gap-3">
            <div className="flex-1">
              <Dialog.Title className="text-lg font-semibold">{titulo}</Dialog.Title>
              {descripcion && <Dialog.Description className="mt-1 text-sm text-texto-2">{descripcion}</Dialog.Description>}
            </div>
            <Dialog.Close
              disabled={bloqueado}
              aria-label="Cerrar"
              className="rounded-control p-1 text-texto-2 hover:bg-superficie-2 disabled:opacity-40"
            >
              <X className="size-4" aria-hidden />
            </Dialog.Close>
          </div>
          {children}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
