import { render, screen } from '@testing-library/react';
import type { VersionDeEquipo } from '../api';
import type { VersionPublicada } from '../reglas';
import { VersionesPorEquipo } from './VersionesPorEquipo';

const publicada = (build: number): VersionPublicada => ({ version: '2.0.17', build, urlDescarga: '', notas: '', bytes: 0 });
const fila = (cambios: Partial<VersionDeEquipo>): VersionDeEquipo => ({
  equipo_id: 'e1', plataforma: 'windows', version: '2.0.16', build: 2000016, nombre: 'CAJA-1', reportada_en: null, ...cambios,
});

describe('versiones por equipo', () => {
  it('sin equipos dice "Sin reportar"', () => {
    render(<VersionesPorEquipo filas={[]} publicadas={{ windows: publicada(2000017), android: null }} zona={null} />);
    expect(screen.getByText('Sin reportar')).toBeInTheDocument();
  });

  it.each([
    [2000016, { windows: publicada(2000017), android: null }, 'Actualizar', 'Publicada para windows: 2.0.17'],
    [2000017, { windows: publicada(2000017), android: null }, 'Al día', 'Publicada para windows: 2.0.17'],
    [2000016, { windows: null, android: null }, 'Sin referencia', 'No se pudo consultar la versión publicada'],
  ])('un build %i frente a lo publicado dice %s', (build, publicadas, estado, ayuda) => {
    render(<VersionesPorEquipo filas={[fila({ build })]} publicadas={publicadas} zona="America/Mexico_City" />);
    expect(screen.getByText(estado)).toHaveAttribute('title', ayuda);
    expect(screen.getByText('v2.0.16')).toBeInTheDocument();
    expect(screen.getByText('Windows · CAJA-1')).toBeInTheDocument();
  });

  it('un equipo que no reportó versión no lleva insignia, y la hora del reporte va en la zona del negocio', () => {
    render(
      <VersionesPorEquipo
        filas={[fila({ version: null, build: null, plataforma: 'android', nombre: null, reportada_en: '2026-01-05T18:30:00.000000+00:00' })]}
        publicadas={{ windows: null, android: publicada(5) }}
        zona="America/Mexico_City"
      />,
    );
    expect(screen.getByText('Sin reportar')).toBeInTheDocument();
    expect(screen.queryByTitle(/Publicada para/)).not.toBeInTheDocument();
    expect(screen.getByText('Android')).toBeInTheDocument();
    expect(screen.getByText(/^Reportó 05 ene 2026, 12:30/)).toBeInTheDocument();
  });
});
