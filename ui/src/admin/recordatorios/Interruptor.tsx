// A labelled on/off switch.
export function Interruptor({ etiqueta, detalle, activo, alCambiar }: { etiqueta: string; detalle?: string; activo: boolean; alCambiar(v: boolean): void }) {
  return (
    <div className="flex items-start justify-between gap-3">
      <div>
        <p className="text-sm font-medium">{etiqueta}</p>
        {detalle && <p className="text-xs text-texto-2">{detalle}</p>}
      </div>
      <button
        type="button"
        role="switch"
        aria-checked={activo}
        aria-label={etiqueta}
        onClick={() => alCambiar(!activo)}
        className={`relative h-6 w-11 shrink-0 rounded-full transition-colors ${activo ? 'bg-acento' : 'bg-superficie-2 border border-borde'}`}
      >
        <span className={`absolute top-0.5 size-5 rounded-full bg-white shadow transition-all ${activo ? 'left-[22px]' : 'left-0.5'}`} />
      </button>
    </div>
  );
}
