import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { toast } from 'sonner';
import { puente } from '../../common/puente';
import { versionInstalada } from '../../session/equipo';
import { ContextoActualizacion, type BusquedaDeActualizacion } from '../../common/actualizacion';
import { reglas, type VersionPublicada } from '../reglas';
import { DialogoActualizacion } from './DialogoActualizacion';
import { consultarVersionPublicada } from './version';

// The update check: once at start inside the desktop host on Windows, and whenever the user
// asks (user menu, "Aplicación" card). A newer build opens DialogoActualizacion.
export function ProveedorActualizacion({
  children,
  consultar = consultarVersionPublicada,
  automatica = puente()?.plataforma === 'windows',
}: {
  children: ReactNode;
  consultar?: () => Promise<VersionPublicada | null>;
  automatica?: boolean;
}) {
  const [publicada, setPublicada] = useState<VersionPublicada | null>(null);
  const [buscando, setBuscando] = useState(false);
  const enCurso = useRef(false);
  const instalada = useMemo(() => versionInstalada(), []);

  useEffect(() => {
    if (!automatica) return;
    let vigente = true;
    void consultar().then((v) => {
      if (vigente && v && reglas.hayVersionNueva(instalada, v)) setPublicada(v);
    });
    return () => {
      vigente = false;
    };
    // Once per start of the interface.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const buscar = useCallback(() => {
    if (enCurso.current) return;
    enCurso.current = true;
    setBuscando(true);
    void consultar()
      .then((v) => {
        if (v && reglas.hayVersionNueva(instalada, v)) setPublicada(v);
        else if (v) toast.info(`Ya tienes la versión más reciente (${instalada.version}).`);
        else toast.info(`Versión ${instalada.version} · No hay actualización publicada todavía.`);
      })
      .finally(() => {
        enCurso.current = false;
        setBuscando(false);
      });
  }, [consultar, instalada]);

  const valor = useMemo<BusquedaDeActualizacion>(() => ({ buscando, buscar }), [buscando, buscar]);
  return (
    <ContextoActualizacion.Provider value={valor}>
      {children}
      {publicada && <DialogoActualizacion publicada={publicada} instalada={instalada} alCerrar={() => setPublicada(null)} />}
    </ContextoActualizacion.Provider>
  );
}
