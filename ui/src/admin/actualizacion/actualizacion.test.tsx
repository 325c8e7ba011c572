import { act, fireEvent, render, screen } from '@testing-library/react';
import { Toaster } from 'sonner';
import { useBusquedaDeActualizacion } from '../../common/actualizacion';
import type { VersionPublicada } from '../reglas';
import { DialogoActualizacion } from './DialogoActualizacion';
import { ProveedorActualizacion } from './ProveedorActualizacion';

const nueva: VersionPublicada = { version: '2.0.17', build: 2000017, urlDescarga: 'http://nube/x.exe', notas: 'Uno\nDos', bytes: 15728640 };

function Boton() {
  const { buscando, buscar } = useBusquedaDeActualizacion();
  return <button onClick={buscar}>{buscando ? 'Buscando…' : 'Buscar actualización'}</button>;
}

function montar(consultar: () => Promise<VersionPublicada | null>) {
  return render(
    <ProveedorActualizacion consultar={consultar} automatica={false}>
      <Boton />
      <Toaster />
    </ProveedorActualizacion>,
  );
}

describe('búsqueda de actualización', () => {
  it('dos clics seguidos hacen una sola consulta, y una versión nueva abre el diálogo', async () => {
    let soltar: (v: VersionPublicada) => void = () => {};
    const consultar = vi.fn(() => new Promise<VersionPublicada | null>((ok) => (soltar = ok)));
    montar(consultar);
    fireEvent.click(screen.getByText('Buscar actualización'));
    fireEvent.click(screen.getByText('Buscando…'));
    expect(consultar).toHaveBeenCalledTimes(1);
    await act(async () => soltar(nueva));
    expect(await screen.findByRole('dialog', { name: 'Hay una versión nueva' })).toBeInTheDocument();
    expect(screen.getByText('Versión 2.0.17 · 15.0 MB', { exact: false })).toBeInTheDocument();
  });

  it.each([
    [{ ...nueva, build: 2000016 }, 'Ya tienes la versión más reciente (2.0.16).'],
    [null, 'Versión 2.0.16 · No hay actualización publicada todavía.'],
  ])('sin versión nueva lo dice en un aviso', async (publicada, texto) => {
    montar(() => Promise.resolve(publicada));
    fireEvent.click(screen.getByText('Buscar actualización'));
    expect(await screen.findByText(texto)).toBeInTheDocument();
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('la comprobación al arrancar abre el diálogo solo si hay una versión nueva', async () => {
    const consultar = vi.fn(() => Promise.resolve(nueva));
    render(<ProveedorActualizacion consultar={consultar} automatica>{null}</ProveedorActualizacion>);
    expect(await screen.findByRole('dialog', { name: 'Hay una versión nueva' })).toBeInTheDocument();
    expect(consultar).toHaveBeenCalledTimes(1);
  });
});

describe('diálogo de actualización', () => {
  it('pasa a "windows" cuando la descarga se abrió y a "error" cuando no', async () => {
    const descargar = vi.fn().mockRejectedValueOnce(new Error('sin navegador')).mockResolvedValueOnce(undefined);
    render(<DialogoActualizacion publicada={nueva} instalada={{ version: '2.0.16', build: 2000016 }} alCerrar={() => {}} descargar={descargar} />);
    expect(screen.getByText('Novedades')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Descargar instalador' }));
    expect(await screen.findByText('No se pudo abrir la descarga. Revisa tu internet e inténtalo otra vez.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Intentar otra vez' }));
    expect(await screen.findByRole('button', { name: 'Descargar otra vez' })).toBeInTheDocument();
    expect(screen.getByText(/La descarga se abrió en tu navegador/)).toBeInTheDocument();
    expect(descargar).toHaveBeenCalledWith('http://nube/x.exe');
  });
});
