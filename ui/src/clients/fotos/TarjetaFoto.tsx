// One photo slot of a client: the photo (or a camera symbol); a tap opens it full screen, or the
// photo dialog when there is none and editing is allowed.
import * as Dialog from '@radix-ui/react-dialog';
import { Camera, X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { Boton } from '../../common/ui/Boton';
import type { Membresia } from '../../session/tipos';
import type { Cliente } from '../api/tipos';
import { reglas } from '../reglas';
import { enlaceDeFoto } from './almacen';
import { DialogoFoto, type Ranura } from './DialogoFoto';

function useEnlace(ruta: string | null): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    let vivo = true;
    setUrl(null);
    if (ruta) void enlaceDeFoto(ruta).then((u) => vivo && setUrl(u));
    return () => {
      vivo = false;
    };
  }, [ruta]);
  return url;
}

export function TarjetaFoto({ miembro, cliente, ranura, editable }: { miembro: Membresia; cliente: Cliente; ranura: Ranura; editable: boolean }) {
  const ruta = ((cliente as unknown as Record<string, unknown>)[ranura.campo] as string | null) ?? null;
  const url = useEnlace(ruta);
  const [dialogo, setDialogo] = useState(false);
  const [grande, setGrande] = useState(false);
  return (
    <div className="flex flex-col gap-2 rounded-tarjeta border border-borde p-2" role="group" aria-label={ranura.etiqueta}>
      <p className="text-xs font-medium text-texto-2">{ranura.etiqueta}</p>
      <button
        type="button"
        aria-label={ruta ? `Ver ${ranura.etiqueta}` : `Agregar ${ranura.etiqueta}`}
        disabled={!ruta && !editable}
        onClick={() => (ruta ? setGrande(true) : setDialogo(true))}
        className="flex aspect-[3/2] items-center justify-center overflow-hidden rounded-control bg-superficie-2 text-texto-2"
      >
        {url ? <img src={url} alt={ranura.etiqueta} className="h-full w-full object-cover" /> : <Camera className="size-6" aria-hidden />}
      </button>
      {editable && (
        <Boton variante="secundario" className="h-8 text-xs" onClick={() => setDialogo(true)}>
          {ruta ? 'Cambiar foto' : 'Agregar foto'}
        </Boton>
      )}
      {dialogo && <DialogoFoto miembro={miembro} cliente={cliente} ranura={ranura} alCerrar={() => setDialogo(false)} />}
      <Dialog.Root open={grande} onOpenChange={setGrande}>
        <Dialog.Portal>
          <Dialog.Overlay className="fixed inset-0 z-40 bg-black/90" />
          <Dialog.Content aria-describedby={undefined} className="fixed inset-0 z-50 flex items-center justify-center p-4">
            <Dialog.Title className="sr-only">{ranura.etiqueta}</Dialog.Title>
            {url && <img src={url} alt={ranura.etiqueta} className="max-h-full max-w-full object-contain" />}
            <Dialog.Close aria-label="Cerrar" className="absolute right-4 top-4 rounded-full bg-white/10 p-2 text-white hover:bg-white/20">
              <X className="size-5" aria-hidden />
            </Dialog.Close>
          </Dialog.Content>
        </Dialog.Portal>
      </Dialog.Root>
    </div>
  );
}

export function FotosDe({ miembro, cliente, delAval, editable }: { miembro: Membresia; cliente: Cliente; delAval: boolean; editable: boolean }) {
  return (
    <div className="grid grid-cols-2 gap-3">
      {reglas.ranurasDeFoto
        .filter((r) => r.delAval === delAval)
        .map((r) => (
          <TarjetaFoto key={r.ranura} miembro={miembro} cliente={cliente} ranura={r} editable={editable} />
        ))}
    </div>
  );
}
