import type { ReactNode } from 'react';
import { Navigate, Route, Routes } from 'react-router';
import { PantallaAdministracion } from '../admin/PantallaAdministracion';
import { useSesion } from '../session/sesion';
import { SoloAdministrador } from './Avisos';
import { PantallaClientes } from '../clients/pantalla/PantallaClientes';
import { PantallaCobranza } from '../collection/PantallaCobranza';
import { PantallaHistoriales } from '../clients/historiales/PantallaHistoriales';
import { PantallaAtrasados } from '../collection/atrasados/PantallaAtrasados';
import { Dashboard } from '../reports/Dashboard';
import { PantallaExportar } from '../exchange/PantallaExportar';
import { PantallaImportar } from '../exchange/PantallaImportar';
import { PantallaInformes } from './Informes';
import { PantallaCaja } from '../cash/caja/PantallaCaja';
import { PantallaTurno } from '../cash/turno/PantallaTurno';


// Administrator-only screens show their notice to everyone else.
function SoloParaAdministrador({ aviso, children }: { aviso: string; children: ReactNode }) {
  const { actual } = useSesion();
  return actual?.rol === 'administrador' ? children : <SoloAdministrador aviso={aviso} />;
}

// Every screen route renders inside the shell; the modules replace their notice with their
// screen as they are built.
export function RutasDeLaAplicacion() {
  return (
    <Routes>
      <Route path="/" element={<Dashboard />} />
      <Route path="/cobranza" element={<PantallaCobranza />} />
      <Route path="/cobranza/:id" element={<PantallaCobranza />} />
      <Route path="/atrasados" element={<PantallaAtrasados />} />
      <Route path="/tablero" element={<Navigate to="/atrasados" replace />} />
      <Route path="/turno" element={<PantallaTurno />} />
      <Route path="/clientes" element={<PantallaClientes />} />
      <Route path="/clientes/:id" element={<PantallaClientes />} />
      <Route path="/historiales" element={<PantallaHistoriales />} />
      <Route path="/historiales/:id" element={<PantallaHistoriales />} />
      <Route path="/informes" element={<PantallaInformes />} />
      <Route path="/caja" element={<PantallaCaja />} />
      <Route
        path="/importar"
        element={<SoloParaAdministrador aviso="Importar es solo para el administrador del negocio."><PantallaImportar /></SoloParaAdministrador>}
      />
      <Route
        path="/exportar"
        element={<SoloParaAdministrador aviso="Exportar es solo para el administrador del negocio."><PantallaExportar /></SoloParaAdministrador>}
      />
      <Route
        path="/administracion"
        element={
          <SoloParaAdministrador aviso="Administración es solo para el administrador del negocio.">
            <PantallaAdministracion />
          </SoloParaAdministrador>
        }
      />
      <Route path="*" element={<Navigate to="/" replace />} />
    </Routes>
  );
}
