import type { VersionDeEquipo } from '../api';
import { Insignia, instanteEnZona } from '../piezas';
import { reglas, type VersionPublicada } from '../reglas';

export type Publicadas = Record<string, VersionPublicada | null> | undefined;

// The app version each device of a member last reported, against the published one.
export function VersionesPorEquipo({ filas, publicadas, zona }: { filas: VersionDeEquipo[]; publicadas: Publicadas; zona: string | null }) {
  if (!filas.length) return <span className="text-xs text-texto-2">Sin reportar</span>;
  return (
    <ul className="flex flex-col gap-1.5">
      {filas.map((f) => {
        const plataforma = f.plataforma === 'android' ? 'android' : 'windows';
        const publicada = publicadas?.[plataforma] ?? null;
        const estado = reglas.estadoVersion(f.build, publicada);
        const tono = estado === 'Actualizar' ? 'aviso' : estado === 'Al día' ? 'exito' : 'neutro';
        return (
          <li key={f.equipo_id} className="text-xs">
            <div className="flex flex-wrap items-center gap-1.5">
              {f.version ? <strong className="text-sm">{`v${f.version}`}</strong> : <span className="text-texto-2">Sin reportar</span>}
              {f.version && (
                <Insignia tono={tono} titulo={publicada ? `Publicada para ${plataforma}: ${publicada.version}` : 'No se pudo consultar la versión publicada'}>
                  {estado}
                </Insignia>
              )}
            </div>
            <p className="text-texto-2">{`${plataforma === 'android' ? 'Android' : 'Windows'}${f.nombre ? ` · ${f.nombre}` : ''}`}</p>
            {f.reportada_en && <p className="text-texto-2">{`Reportó ${instanteEnZona(f.reportada_en, zona)}`}</p>}
          </li>
        );
      })}
    </ul>
  );
}
