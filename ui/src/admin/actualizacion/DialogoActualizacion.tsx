import { useState } from 'react';
import { Boton } from '../../common/ui/Boton';
import { Dialogo } from '../../common/ui/Dialogo';
import type { VersionInstalada } from '../../common/nucleo';
import { reglas, type VersionPublicada } from '../reglas';
import { abrirDescarga } from './version';

export type EstadoDescarga = { paso: 'inicio' } | { paso: 'windows' } | { paso: 'error'; mensaje: string };

export function DialogoActualizacion({
  publicada,
  instalada,
  alCerrar,
  descargar = abrirDescarga,
}: {
  publicada: VersionPublicada;
  instalada: VersionInstalada;
  alCerrar(): void;
  descargar?: (url: string) => Promise<void>;
}) {
  const [estado, setEstado] = useState<EstadoDescarga>({ paso: 'inicio' });
  const [abriendo, setAbriendo] = useState(false);
  const tamano = reglas.tamanoLegible(publicada.bytes);
  const bajar = async () => {
    setAbriendo(true);
    try {
      await descargar(publicada.urlDescarga);
      setEstado({ paso: 'windows' });
    } catch {
      setEstado({ paso: 'error', mensaje: 'No se pudo abrir la descarga. Revisa tu internet e inténtalo otra vez.' });
    } finally {
      setAbriendo(false);
    }
  };
  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo="Hay una versión nueva" bloqueado={abriendo}>
      <div className="flex flex-col gap-3 text-sm">
        <p className="text-texto-2">
          {`Versión ${publicada.version}${tamano ? ` · ${tamano}` : ''}`}
          <br />
          {`Tienes la ${instalada.version}`}
        </p>
        {publicada.notas && (
          <div className="rounded-control border border-borde bg-superficie-2 p-3">
            <p className="mb-1 text-xs font-semibold uppercase tracking-wide text-texto-2">Novedades</p>
            <p className="whitespace-pre-line">{publicada.notas}</p>
          </div>
        )}
        {estado.paso === 'inicio' && <p>Se descarga el instalador con tu navegador y se instala encima de la que tienes: tus datos se conservan.</p>}
        {estado.paso === 'windows' && (
          <p>
            La descarga se abrió en tu navegador. Cuando termine, <strong>cierra Tandara</strong>, abre el archivo descargado y elige <strong>Instalar</strong>. Si
            Windows muestra «Windows protegió tu PC», toca <strong>Más información → Ejecutar de todas formas</strong>.
          </p>
        )}
        {estado.paso === 'error' && (
          <p role="alert" className="text-peligro">
            {estado.mensaje || 'No se pudo descargar. Revisa tu internet e inténtalo otra vez.'}
          </p>
        )}
        <div className="mt-1 flex flex-wrap justify-end gap-2">
          <Boton variante="secundario" disabled={abriendo} onClick={alCerrar}>
            Después
          </Boton>
          <Boton ocupado={abriendo} onClick={() => void bajar()}>
            {estado.paso === 'inicio' ? 'Descargar instalador' : estado.paso === 'windows' ? 'Descargar otra vez' : 'Intentar otra vez'}
          </Boton>
        </div>
      </div>
    </Dialogo>
  );
}
