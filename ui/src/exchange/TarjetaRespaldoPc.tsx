// The daily backup kept on this PC: its status from the host's folder, a backup on demand
// and the folder itself. In a browser there is no folder: the archive is downloaded.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Download, FolderOpen, HardDriveDownload } from 'lucide-react';
import { useState } from 'react';
import { toast } from 'sonner';
import { partesDelError } from '../common/datos/llamar';
import { invocar } from '../common/puente';
import { Alerta } from '../common/ui/Alerta';
import { Boton } from '../common/ui/Boton';
import { Tarjeta } from '../common/ui/Tarjeta';
import { nucleo } from '../common/nucleo';
import {
  CARPETA_RESPALDOS,
  CONSERVAR,
  generarRespaldo,
  guardarRespaldoEnPc,
  listaRespaldos,
  respaldosEnPcDisponibles,
} from './respaldoNube';

export const claveListaRespaldos = (codigo: string) => ['respaldos-pc', codigo] as const;

export function estadoDeLista(cargando: boolean, nombres: string[] | undefined): string {
  if (cargando || !nombres) return 'Revisando…';
  if (nombres.length === 0) return 'Todavía no hay copias en esta PC.';
  return `Última copia: ${nucleo.fechaDeRespaldo(nombres[0]) ?? ''} · ${nombres.length} guardada(s).`;
}

function descargarZip(bytes: Uint8Array, nombre: string) {
  const enlace = document.createElement('a');
  enlace.href = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: 'application/zip' }));
  enlace.download = nombre;
  document.body.appendChild(enlace);
  enlace.click();
  enlace.remove();
  setTimeout(() => URL.revokeObjectURL(enlace.href), 60_000);
}

export function TarjetaRespaldoPc({ empresa, codigo }: { empresa: string; codigo: string }) {
  const enPc = respaldosEnPcDisponibles();
  const cache = useQueryClient();
  const lista = useQuery({ queryKey: claveListaRespaldos(codigo), queryFn: () => listaRespaldos(codigo), enabled: enPc });
  const [ocupado, setOcupado] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const respaldar = async () => {
    setOcupado(true);
    setError(null);
    try {
      if (enPc) {
        await guardarRespaldoEnPc(empresa, codigo);
        await cache.invalidateQueries({ queryKey: claveListaRespaldos(codigo) });
        toast.success('Respaldo guardado en esta PC.');
      } else {
        const r = await generarRespaldo(empresa);
        descargarZip(r.bytes, r.nombre);
        toast.success(`Respaldo descargado: ${r.nombre}`);
      }
    } catch (e) {
      setError(partesDelError(e).message || 'No se pudo hacer el respaldo.');
    } finally {
      setOcupado(false);
    }
  };
  const abrir = async () => {
    setError(null);
    try {
      await invocar('respaldo_abrir_carpeta', { negocio: nucleo.claveNegocio(codigo) });
    } catch (e) {
      setError(partesDelError(e).message || 'No se pudo abrir la carpeta.');
    }
  };

  return (
    <Tarjeta>
      <h2 className="text-base font-semibold">Respaldo diario en esta PC</h2>
      <p className="mt-1 text-sm text-texto-2">
        Copia completa de tu negocio (todas las tablas, tal cual) en un archivo .zip, para poder restaurarla en la nube si algún día
        hiciera falta. En la app de Windows se saca sola al cerrar turno (o al abrir, si ayer no se sacó) y se guardan las últimas{' '}
        {CONSERVAR} en {CARPETA_RESPALDOS}. Nunca sube nada a la nube.
      </p>
      {enPc ? (
        <p className="mt-3 text-sm" aria-live="polite">
          {lista.isError ? partesDelError(lista.error).message || 'No se pudo leer la carpeta de respaldos.' : estadoDeLista(lista.isLoading, lista.data)}
        </p>
      ) : (
        <p className="mt-3 text-sm text-texto-2">En el navegador el respaldo se descarga como archivo .zip; guárdalo en un lugar seguro.</p>
      )}
      <div className="mt-4 flex flex-wrap gap-2">
        <Boton onClick={respaldar} ocupado={ocupado} icono={enPc ? <HardDriveDownload className="size-4" aria-hidden /> : <Download className="size-4" aria-hidden />}>
          {enPc ? 'Respaldar ahora' : 'Descargar respaldo (.zip)'}
        </Boton>
        {enPc && (
          <Boton variante="secundario" onClick={abrir} icono={<FolderOpen className="size-4" aria-hidden />}>
            Abrir carpeta
          </Boton>
        )}
      </div>
      <div className="mt-3">
        <Alerta texto={error} />
      </div>
    </Tarjeta>
  );
}
