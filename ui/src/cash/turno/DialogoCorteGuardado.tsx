// The saved cut: its ticket, printed as often as wanted, and the only way forward is signing
// out. Clicks outside and Escape leave it open; it has no close button.
import * as Dialog from '@radix-ui/react-dialog';
import { LogOut, Printer } from 'lucide-react';
import { useMemo, useState } from 'react';
import { Boton } from '../../common/ui/Boton';
import { nombreDeEmpresa } from '../../session/membresias';
import type { Empresa } from '../../session/tipos';
import { leerConfiguracionTicket } from '../../tickets/configuracion';
import { imprimirTicket } from '../../tickets/impresion';
import { reglasCaja, type CorteDeCaja } from '../reglas';

export function DialogoCorteGuardado({ corte, empresa, alTerminar }: { corte: CorteDeCaja; empresa: Empresa; alTerminar(): Promise<void> }) {
  const [saliendo, setSaliendo] = useState(false);
  // The paper width is read when the dialog opens; printing reads the settings again.
  const texto = useMemo(() => reglasCaja.ticketCorte(corte, nombreDeEmpresa(empresa), leerConfiguracionTicket().ancho), [corte, empresa]);
  return (
    <Dialog.Root open onOpenChange={() => undefined}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-40 bg-black/40 backdrop-blur-[1px]" />
        <Dialog.Content
          className="fixed left-1/2 top-1/2 z-50 flex max-h-[92vh] w-[calc(100vw-2rem)] max-w-md -translate-x-1/2 -translate-y-1/2 flex-col gap-4 overflow-y-auto rounded-tarjeta border border-borde bg-superficie p-5 shadow-xl"
          onEscapeKeyDown={(e) => e.preventDefault()}
          onPointerDownOutside={(e) => e.preventDefault()}
          onInteractOutside={(e) => e.preventDefault()}
        >
          <div>
            <Dialog.Title className="text-lg font-semibold">Corte #{corte.id} guardado</Dialog.Title>
            <Dialog.Description className="mt-1 text-sm text-texto-2">
              Imprime el ticket o guárdalo en PDF. Al terminar se cerrará tu sesión.
            </Dialog.Description>
          </div>
          <pre
            aria-label="Vista previa del ticket"
            className="max-h-[45vh] overflow-auto rounded-control border border-borde bg-superficie-2 p-3 font-mono text-xs leading-snug text-texto"
          >
            {texto}
          </pre>
          <div className="flex flex-col gap-2 sm:flex-row sm:justify-end">
            <Boton
              variante="secundario"
              icono={<Printer className="size-4" aria-hidden />}
              disabled={saliendo}
              onClick={() => void imprimirTicket(reglasCaja.ticketCorte(corte, nombreDeEmpresa(empresa), leerConfiguracionTicket().ancho), leerConfiguracionTicket(), 'Corte de caja')}
            >
              Imprimir o PDF
            </Boton>
            <Boton
              icono={<LogOut className="size-4" aria-hidden />}
              ocupado={saliendo}
              onClick={() => {
                setSaliendo(true);
                void alTerminar().finally(() => setSaliendo(false));
              }}
            >
              Terminar y cerrar sesión
            </Boton>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
