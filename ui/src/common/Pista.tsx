import * as Tooltip from '@radix-ui/react-tooltip';
import type { ReactElement } from 'react';

// A tooltip around one focusable element (keyboard focus shows it too).
export function Pista({ texto, children, lado = 'bottom' }: { texto: string; children: ReactElement; lado?: 'top' | 'bottom' | 'left' | 'right' }) {
  return (
    <Tooltip.Root>
      <Tooltip.Trigger asChild>{children}</Tooltip.Trigger>
      <Tooltip.Portal>
        <Tooltip.Content
          side={lado}
          sideOffset={6}
          className="z-50 rounded-control bg-texto px-2 py-1 text-xs text-fondo shadow"
        >
          {texto}
        </Tooltip.Content>
      </Tooltip.Portal>
    </Tooltip.Root>
  );
}
