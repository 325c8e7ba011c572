import { AlertCircle } from 'lucide-react';

export function Alerta({ texto }: { texto: string | null }) {
  if (!texto) return null;
  return (
    <div role="alert" className="flex items-start gap-2 rounded-control border border-peligro/30 bg-peligro-suave px-3 py-2 text-sm text-peligro">
      <AlertCircle className="mt-0.5 size-4 shrink-0" aria-hidden />
      <span>{texto}</span>
    </div>
  );
}
