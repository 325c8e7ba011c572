import { useCallback, useEffect, useState } from 'react';
import { useLocation } from 'react-router';
import { RecordatorioCorte } from '../cash/turno/RecordatorioCorte';
import { useSesion } from '../session/sesion';
import { BarraInferior } from './BarraInferior';
import { BarraLateral } from './BarraLateral';
import { Encabezado } from './Encabezado';
import { HojaMas } from './HojaMas';
import { moduloDeRuta } from './modulos';
import { PiezasDeFondo } from './PiezasDeFondo';
import { RanuraAviso } from './RanuraAviso';
import { RutasDeLaAplicacion } from './Rutas';
import { useAtajoBarraLateral, useBarraLateral, useVentanaAngosta } from './barraLateral';

// The shell for the current business (side bar or bottom bar, header, the notice slot, routed
// screen and the background pieces); the root hands it to PuertaAplicacion, which mounts it
// afresh for each business.
export function Aplicacion() {
  const { actual: miembro } = useSesion();
  const { pathname } = useLocation();
  const actual = moduloDeRuta(pathname);
  const angosta = useVentanaAngosta();
  const barra = useBarraLateral();
  const [hojaAbierta, setHojaAbierta] = useState(false);
  // On narrow windows the sheet stands in for the side bar, for its button and for Ctrl+B.
  const alternarHoja = useCallback(() => setHojaAbierta((abierta) => !abierta), []);
  useAtajoBarraLateral(angosta ? alternarHoja : barra.alternar);
  // The sheet only exists on narrow windows.
  useEffect(() => {
    if (!angosta) setHojaAbierta(false);
  }, [angosta]);
  if (!miembro) return null;
  return (
    <div className="flex h-full overflow-hidden bg-fondo">
      {!angosta && <BarraLateral miembro={miembro} actual={actual} abierta={barra.abierta} alternar={barra.alternar} />}
      <div className="flex min-w-0 flex-1 flex-col">
        <Encabezado
          ruta={pathname}
          actual={actual}
          empresa={miembro.empresa}
          angosta={angosta}
          alAlternar={angosta ? alternarHoja : barra.alternar}
        />
        <RanuraAviso />
        <main className="min-h-0 flex-1 overflow-y-auto">
          <RutasDeLaAplicacion />
        </main>
        {angosta && <BarraInferior rol={miembro.rol} actual={actual} hojaAbierta={hojaAbierta} abrirHoja={() => setHojaAbierta(true)} />}
      </div>
      {angosta && <HojaMas miembro={miembro} actual={actual} abierta={hojaAbierta} alCambiar={setHojaAbierta} />}
      <PiezasDeFondo />
      <RecordatorioCorte />
    </div>
  );
}
