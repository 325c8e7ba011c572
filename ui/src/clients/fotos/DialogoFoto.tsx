// Taking or choosing the photo of one slot; it is compressed, uploaded under a new path and saved
// on the client with the record's version. A failed save removes what was uploaded.
import * as Tabs from '@radix-ui/react-tabs';
import { Camera, ImageUp } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { recargasDeCliente } from '../../common/datos/claves';
import { llamar } from '../../common/datos/llamar';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Dialogo } from '../../common/ui/Dialogo';
import type { Membresia } from '../../session/tipos';
import type { Cliente } from '../api/tipos';
import { reglas } from '../reglas';
import { borrarFotos, comprimirFoto, subirFoto } from './almacen';

export type { RanuraFoto as Ranura } from '../../common/nucleo';
import type { RanuraFoto as Ranura } from '../../common/nucleo';

interface Props {
  miembro: Membresia;
  cliente: Cliente;
  ranura: Ranura;
  alCerrar(): void;
}

const ARCHIVO = ' "Archivo".';

function mensajeDeCamara(e: unknown): string {
  const nombre = e instanceof DOMException ? e.name : '';
  if (nombre === 'NotAllowedError' || nombre === 'SecurityError') return `No diste permiso para usar la cámara. Actívalo en el navegador o usa la pestaña${ARCHIVO}`;
  return `No se encontró una cámara. Usa la pestaña${ARCHIVO}`;
}

function Camara({ alTomar, deshabilitado }: { alTomar(foto: Blob): void; deshabilitado: boolean }) {
  const video = useRef<HTMLVideoElement>(null);
  const flujo = useRef<MediaStream | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [intento, setIntento] = useState(0);

  useEffect(() => {
    let vivo = true;
    setError(null);
    if (!navigator.mediaDevices?.getUserMedia) {
      setError(`Este equipo no permite usar la cámara aquí. Usa la pestaña${ARCHIVO}`);
      return;
    }
    navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment', width: { ideal: 1920 } }, audio: false }).then(
      (s) => {
        if (!vivo) return s.getTracks().forEach((t) => t.stop());
        flujo.current = s;
        if (video.current) video.current.srcObject = s;
      },
      (e) => vivo && setError(mensajeDeCamara(e)),
    );
    return () => {
      vivo = false;
      flujo.current?.getTracks().forEach((t) => t.stop());
      flujo.current = null;
    };
  }, [intento]);

  function tomar() {
    const v = video.current;
    if (!v || !v.videoWidth) return;
    const lienzo = document.createElement('canvas');
    lienzo.width = v.videoWidth;
    lienzo.height = v.videoHeight;
    lienzo.getContext('2d')?.drawImage(v, 0, 0);
    lienzo.toBlob((b) => b && alTomar(b), 'image/jpeg', 0.92);
  }

  if (error)
    return (
      <div className="flex flex-col gap-3">
        <Alerta texto={error} />
        <Boton variante="secundario" className="self-start" onClick={() => setIntento((n) => n + 1)}>
          Reintentar
        </Boton>
      </div>
    );
  return (
    <div className="flex flex-col gap-3">
      <video ref={video} autoPlay playsInline muted className="aspect-video w-full rounded-control bg-black object-contain" />
      <Boton icono={<Camera className="size-4" aria-hidden />} disabled={deshabilitado} onClick={tomar}>
        Tomar foto
      </Boton>
    </div>
  );
}

export function DialogoFoto({ miembro, cliente, ranura, alCerrar }: Props) {
  const empresa = miembro.empresa.id;
  const ejecutor = useEjecutorOperacion();
  const [guardando, setGuardando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const anterior = ((cliente as unknown as Record<string, unknown>)[ranura.campo] as string | null) ?? null;

  const guardar = useCallback(
    async (foto: Blob) => {
      setError(null);
      setGuardando(true);
      try {
        const comprimida = await comprimirFoto(foto);
        const ruta = reglas.rutaDeFoto(empresa, cliente.id, ranura.ranura, crypto.randomUUID(), comprimida.type === 'image/webp' ? 'webp' : 'jpg');
        await subirFoto(ruta, comprimida);
        const r = await ejecutor.ejecutar(
          (s) =>
            llamar('clientes_actualizar_datos', {
              p_solicitud: s,
              p_empresa: empresa,
              p_cliente: cliente.id,
              p_version: cliente.version,
              p_datos: reglas.datosParaFoto(cliente, ranura.columna, ruta) as Record<string, unknown>,
            }).then(() => true),
          { mensaje: 'No se pudo guardar la foto.', recargar: recargasDeCliente(empresa, cliente.id) },
        );
        if (r === undefined) {
          await borrarFotos([ruta]);
          return;
        }
        if (anterior) await borrarFotos([anterior]);
        alCerrar();
      } catch (e) {
        setError(e instanceof Error && e.message ? e.message : 'No se pudo guardar la foto.');
      } finally {
        setGuardando(false);
      }
    },
    [empresa, cliente, ranura, ejecutor, anterior, alCerrar],
  );

  const ocupado = guardando || ejecutor.enviando;
  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo={ranura.etiqueta} descripcion="Que se lea completo y sin reflejos. Se guarda comprimida." bloqueado={ocupado}>
      <Tabs.Root defaultValue="camara">
        <Tabs.List aria-label="Origen de la foto" className="mb-3 grid grid-cols-2 gap-1 rounded-control bg-superficie-2 p-1">
          {[
            ['camara', 'Cámara'],
            ['archivo', 'Archivo'],
          ].map(([v, t]) => (
            <Tabs.Trigger
              key={v}
              value={v}
              disabled={ocupado}
              className="h-8 rounded-[5px] text-sm font-medium text-texto-2 data-[state=active]:bg-superficie data-[state=active]:text-texto data-[state=active]:shadow-sm"
            >
              {t}
            </Tabs.Trigger>
          ))}
        </Tabs.List>
        <Tabs.Content value="camara">
          <Camara alTomar={(f) => void guardar(f)} deshabilitado={ocupado} />
        </Tabs.Content>
        <Tabs.Content value="archivo">
          <label className={`flex h-28 cursor-pointer flex-col items-center justify-center gap-2 rounded-control border border-dashed border-borde text-sm text-texto-2 hover:bg-superficie-2 ${ocupado ? 'pointer-events-none opacity-60' : ''}`}>
            <ImageUp className="size-6" aria-hidden />
            Elegir foto
            <input
              type="file"
              accept="image/*"
              className="sr-only"
              disabled={ocupado}
              onChange={(e) => {
                const f = e.target.files?.[0];
                e.target.value = '';
                if (f) void guardar(f);
              }}
            />
          </label>
        </Tabs.Content>
      </Tabs.Root>
      {ocupado && <p className="mt-3 text-sm text-texto-2">Guardando foto…</p>}
      <div className="mt-3">
        <Alerta texto={error ?? ejecutor.error} />
      </div>
    </Dialogo>
  );
}
