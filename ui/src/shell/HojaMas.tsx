import * as Dialog from '@radix-ui/react-dialog';
import { X } from 'lucide-react';
import type { Membresia } from '../session/tipos';
import { Marca } from './Marca';
import { MenuUsuario } from './MenuUsuario';
import { GruposDeModulos } from './Navegacion';
import { gruposDeLaHoja, type Modulo } from './modulos';

// The side sheet of narrow windows: the modules the bottom bar does not hold and the user menu.
export function HojaMas({ miembro, actual, abierta, alCambiar }: { miembro: Membresia; actual: Modulo | null; abierta: boolean; alCambiar(abierta: boolean): void }) {
  const cerrar = () => alCambiar(false);
  return (
    <Dialog.Root open={abierta} onOpenChange={alCambiar}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-40 bg-black/40" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed inset-y-0 right-0 z-50 flex w-[min(20rem,85vw)] flex-col border-l border-borde bg-superficie shadow-xl"
        >
          <div className="flex items-center gap-2 border-b border-borde p-2">
            <Dialog.Title asChild>
              <div className="min-w-0 flex-1">
                <Marca empresa={miembro.empresa} alElegir={cerrar} />
              </div>
            </Dialog.Title>
            <Dialog.Close aria-label="Cerrar" className="rounded-control p-2 text-texto-2 hover:bg-superficie-2">
              <X className="size-5" aria-hidden />
            </Dialog.Close>
          </div>
          <nav aria-label="Más módulos" className="min-h-0 flex-1 overflow-y-auto p-2">
            <GruposDeModulos grupos={gruposDeLaHoja(miembro.rol)} actual={actual} alElegir={cerrar} />
          </nav>
          <div className="border-t border-borde p-2">
            <MenuUsuario />
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
