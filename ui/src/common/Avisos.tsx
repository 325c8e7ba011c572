import { Construction, ShieldAlert } from 'lucide-react';
import type { ReactNode } from 'react';


function Aviso({ icono, titulo, children }: { icono: ReactNode; titulo: string; children?: ReactNode }) {
  return (
    <div className="flex min-h-[50vh] items-center justify-center p-6">
      <div role="status" className="flex max-w-md flex-col items-center gap-3 rounded-tarjeta border border-dashed border-borde bg-superficie px-8 py-10 text-center">
        {icono}
        <p className="text-base font-semibold">{titulo}</p>
        {children && <p className="text-sm text-texto-2">{children}</p>}
      </div>
    </div>
  );
}

// What a module whose screens are not built yet shows.
export function EnConstruccion({ modulo, detalle }: { modulo: { titulo: string }; detalle?: string }) {
  return (
    <Aviso icono={<Construction className="size-8 text-aviso" aria-hidden />} titulo={`${modulo.titulo}: módulo en construcción`}>
      {detalle ?? 'Esta pantalla se está construyendo y pronto estará disponible aquí.'}
    </Aviso>
  );
}

// What others than the administrator see on an administrator-only route.
export function SoloAdministrador({ aviso }: { aviso: string }) {
  return <Aviso icono={<ShieldAlert className="size-8 text-texto-2" aria-hidden />} titulo={aviso} />;
}
