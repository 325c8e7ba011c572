import './estilos/tema.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { instalarEscuchaDeEnlaces } from './common/enlaces';
import { leerConfiguracionNube } from './session/configuracion';
import { configurarNube } from './session/nube';
import { Raiz } from './Raiz';

// External links never navigate the desktop window; installed before the first screen.
instalarEscuchaDeEnlaces();

const configuracion = await leerConfiguracionNube();
if (configuracion) configurarNube(configuracion);

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Raiz conectada={configuracion !== null} />
  </StrictMode>,
);
