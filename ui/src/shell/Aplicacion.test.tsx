import { act, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { miembro, mostrarShell, prepararDom } from './prueba-shell';

const ruta = () => screen.getByTestId('ruta').textContent;
const resaltados = (nav: HTMLElement) =>
  within(nav)
    .queryAllByRole('link')
    .filter((a) => a.getAttribute('aria-current') === 'page')
    .map((a) => a.textContent || a.getAttribute('aria-label'));

describe('shell en ventana ancha', () => {
  beforeEach(() => prepararDom());

  it('/clientes/17 resalta "Clientes" y lo pone de título', () => {
    mostrarShell(miembro('administrador'), { ruta: '/clientes/17' });
    expect(resaltados(screen.getByRole('navigation', { name: 'Módulos' }))).toEqual(['Clientes']);
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Clientes');
    expect(screen.getByRole('region', { name: 'Expediente del cliente' })).toBeInTheDocument();
  });

  it('/ resalta solo "Dashboard"', () => {
    mostrarShell(miembro('cajero'), { ruta: '/' });
    expect(resaltados(screen.getByRole('navigation', { name: 'Módulos' }))).toEqual(['Dashboard']);
  });

  it.each([
    ['/tablero', '/atrasados', 'Atrasados'],
    ['/xyz', '/', 'Dashboard'],
    ['/clientes/17/otra', '/', 'Dashboard'],
  ])('%s termina en %s', (desde, hacia, titulo) => {
    mostrarShell(miembro('administrador'), { ruta: desde });
    expect(ruta()).toBe(hacia);
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(titulo);
  });

  it('un cajero no ve "Base de datos" ni "Sistema", y en /administracion ve el aviso', () => {
    mostrarShell(miembro('cajero'), { ruta: '/administracion' });
    const nav = screen.getByRole('navigation', { name: 'Módulos' });
    expect(within(nav).getAllByRole('group').map((g) => g.getAttribute('aria-label'))).toEqual(['Operación', 'Clientes', 'Análisis']);
    expect(within(nav).queryByRole('link', { name: /Importar|Exportar|Administración/ })).toBeNull();
    expect(screen.getByText('Administración es solo para el administrador del negocio.')).toBeInTheDocument();
  });

  it.each([
    ['/importar', 'Importar es solo para el administrador del negocio.'],
    ['/exportar', 'Exportar es solo para el administrador del negocio.'],
  ])('%s muestra su aviso a un cajero y su pantalla al administrador', (destino, aviso) => {
    const { unmount } = mostrarShell(miembro('cajero'), { ruta: destino });
    expect(screen.getByText(aviso)).toBeInTheDocument();
    unmount();
    mostrarShell(miembro('administrador'), { ruta: destino });
    expect(screen.queryByText(aviso)).toBeNull();
  });

  it('el administrador ve los cinco grupos', () => {
    mostrarShell(miembro('administrador'));
    const nav = screen.getByRole('navigation', { name: 'Módulos' });
    expect(within(nav).getAllByRole('group')).toHaveLength(5);
    expect(within(nav).getByRole('link', { name: 'Administración' })).toHaveAttribute('href', '/administracion');
  });

  it('navegar cambia el título y el resaltado; "Cerrar turno" del encabezado se resalta en /turno', async () => {
    const usuario = userEvent.setup();
    mostrarShell(miembro('administrador'));
    const nav = screen.getByRole('navigation', { name: 'Módulos' });
    await usuario.click(within(nav).getByRole('link', { name: 'Caja / Finanzas' }));
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Caja / Finanzas');
    const banner = screen.getByRole('banner');
    const pildora = within(banner).getByRole('link', { name: 'Cerrar turno' });
    expect(pildora).not.toHaveAttribute('aria-current');
    await usuario.click(pildora);
    expect(ruta()).toBe('/turno');
    expect(pildora).toHaveAttribute('aria-current', 'page');
    expect(resaltados(nav)).toEqual(['Cerrar turno']);
  });

  it('Ctrl+B contrae la barra a iconos con su título y lo recuerda', async () => {
    const usuario = userEvent.setup();
    const { unmount } = mostrarShell(miembro('administrador'));
    expect(screen.getByRole('link', { name: 'Cobranza' })).toHaveTextContent('Cobranza');
    await usuario.keyboard('{Control>}b{/Control}');
    const enlace = screen.getByRole('link', { name: 'Cobranza' });
    expect(enlace).toHaveTextContent('');
    unmount();
    mostrarShell(miembro('administrador'));
    expect(screen.getByRole('link', { name: 'Cobranza' })).toHaveTextContent('');
    await usuario.click(screen.getByRole('button', { name: 'Mostrar u ocultar la barra lateral' }));
    expect(screen.getByRole('link', { name: 'Cobranza' })).toHaveTextContent('Cobranza');
  });

  it('el interruptor del encabezado cambia el tema y lo guarda', async () => {
    const usuario = userEvent.setup();
    mostrarShell(miembro('cajero'));
    await usuario.click(screen.getByRole('button', { name: 'Cambiar a tema oscuro' }));
    expect(document.documentElement).toHaveClass('dark');
    expect(localStorage.getItem('tandara-tema')).toBe('dark');
    expect(screen.getByRole('button', { name: 'Cambiar a tema claro' })).toBeInTheDocument();
    await usuario.click(screen.getByRole('button', { name: 'Cambiar a tema claro' }));
    expect(document.documentElement).not.toHaveClass('dark');
  });

  it('el tab de informes vive en ?ver y reemplaza la entrada del historial', async () => {
    const usuario = userEvent.setup();
    mostrarShell(miembro('cajero'), { ruta: '/informes' });
    expect(screen.getByRole('tab', { name: 'Semana' })).toHaveAttribute('aria-selected', 'true');
    await usuario.click(screen.getByRole('tab', { name: 'Cortes de caja' }));
    expect(ruta()).toBe('/informes?ver=cortes');
    expect(resaltados(screen.getByRole('navigation', { name: 'Módulos' }))).toEqual(['Informes']);
  });
});

describe('menú de usuario', () => {
  beforeEach(() => prepararDom());

  async function abrirMenu(nombre: string) {
    const usuario = userEvent.setup();
    await usuario.click(screen.getByRole('button', { name: `Menú de ${nombre}` }));
    return { usuario, menu: await screen.findByRole('menu') };
  }

  it('muestra iniciales, nombre y rol; abierto, la línea de usuario y versión y sus entradas', async () => {
    mostrarShell(miembro('cajero', { nombreCompleto: 'Ana Sofía Ruiz' }));
    const disparador = screen.getByRole('button', { name: 'Menú de Ana Sofía Ruiz' });
    expect(disparador).toHaveTextContent('AS');
    expect(disparador).toHaveTextContent('Cajero');
    const { menu } = await abrirMenu('Ana Sofía Ruiz');
    expect(menu).toHaveTextContent('@maria_luisa.g · v2.0.16');
    expect(within(menu).getAllByRole('menuitem').map((i) => i.textContent)).toEqual([
      'Cambiar a tema oscuro',
      'Buscar actualización',
      'Cambiar contraseña',
      'Cerrar sesión',
    ]);
  });

  it('sin nombre completo usa el usuario, y sus iniciales', () => {
    mostrarShell(miembro('administrador'));
    const disparador = screen.getByRole('button', { name: 'Menú de maria_luisa.g' });
    expect(disparador).toHaveTextContent('ML');
    expect(disparador).toHaveTextContent('Administrador');
  });

  it('con dos empresas ofrece "Cambiar de empresa", que borra la selección', async () => {
    const actual = miembro('administrador');
    const { llamadas } = mostrarShell(actual, { membresias: [actual, miembro('cajero', {}, 'e2')] });
    const { usuario, menu } = await abrirMenu('maria_luisa.g');
    await usuario.click(within(menu).getByRole('menuitem', { name: 'Cambiar de empresa' }));
    expect(llamadas.elegirEmpresa).toEqual([null]);
  });

  it('"Cerrar sesión" sale, y la entrada de tema cambia el tema', async () => {
    const { llamadas } = mostrarShell(miembro('cajero'));
    let { usuario, menu } = await abrirMenu('maria_luisa.g');
    await usuario.click(within(menu).getByRole('menuitem', { name: 'Cambiar a tema oscuro' }));
    expect(localStorage.getItem('tandara-tema')).toBe('dark');
    ({ usuario, menu } = await abrirMenu('maria_luisa.g'));
    expect(within(menu).getByRole('menuitem', { name: 'Cambiar a tema claro' })).toBeInTheDocument();
    await usuario.click(within(menu).getByRole('menuitem', { name: 'Cerrar sesión' }));
    expect(llamadas.salir).toBe(1);
  });

  it('"Cambiar contraseña" abre su diálogo con el formulario', async () => {
    mostrarShell(miembro('cajero'));
    const { usuario, menu } = await abrirMenu('maria_luisa.g');
    await usuario.click(within(menu).getByRole('menuitem', { name: 'Cambiar contraseña' }));
    const dialogo = await screen.findByRole('dialog', { name: 'Cambiar contraseña' });
    expect(dialogo).toHaveTextContent('La usarás la próxima vez que inicies sesión.');
    expect(within(dialogo).getByLabelText('Contraseña nueva')).toBeInTheDocument();
    await usuario.click(within(dialogo).getByRole('button', { name: 'Guardar contraseña' }));
    expect(dialogo).toHaveTextContent('La contraseña debe tener al menos 8 caracteres.');
    await usuario.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('shell en ventana angosta', () => {
  beforeEach(() => prepararDom({ angosta: true }));

  const barraInferior = () => screen.getByRole('navigation', { name: 'Accesos rápidos' });
  const mas = () => within(barraInferior()).getByRole('button', { name: 'Más' });

  it('la barra inferior lleva los cuatro accesos rápidos y "Más"; no hay barra lateral', () => {
    mostrarShell(miembro('cajero'), { ruta: '/atrasados' });
    expect(screen.queryByRole('navigation', { name: 'Módulos' })).toBeNull();
    expect(within(barraInferior()).getAllByRole('link').map((a) => a.textContent)).toEqual(['Dashboard', 'Cobranza', 'Atrasados', 'Historiales']);
    expect(resaltados(barraInferior())).toEqual(['Atrasados']);
  });

  it.each([
    ['/informes', true],
    ['/clientes/3', true],
    ['/turno', false],
    ['/cobranza', false],
  ])('en %s "Más" resaltado: %s', (destino, esperado) => {
    mostrarShell(miembro('administrador'), { ruta: destino });
    expect(mas().hasAttribute('data-resaltado')).toBe(esperado);
  });

  it('"Más" abre la hoja con los demás grupos; elegir un módulo la cierra', async () => {
    const usuario = userEvent.setup();
    mostrarShell(miembro('cajero'), { ruta: '/turno' });
    const boton = mas();
    expect(boton).not.toHaveAttribute('data-resaltado');
    await usuario.click(boton);
    expect(boton).toHaveAttribute('data-resaltado');
    const hoja = await screen.findByRole('dialog');
    expect(hoja).toHaveTextContent('Créditos Lupita');
    expect(hoja).toHaveTextContent('Tandara Morvik');
    const nav = within(hoja).getByRole('navigation', { name: 'Más módulos' });
    expect(within(nav).getAllByRole('link').map((a) => a.textContent)).toEqual(['Clientes', 'Informes', 'Caja / Finanzas']);
    expect(within(hoja).getByRole('button', { name: 'Menú de maria_luisa.g' })).toBeInTheDocument();
    await usuario.click(within(nav).getByRole('link', { name: 'Informes' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(ruta()).toBe('/informes');
  });

  it('el administrador ve también "Base de datos" y "Sistema" en la hoja', async () => {
    const usuario = userEvent.setup();
    mostrarShell(miembro('administrador'));
    await usuario.click(mas());
    const nav = within(await screen.findByRole('dialog')).getByRole('navigation', { name: 'Más módulos' });
    expect(within(nav).getAllByRole('group').map((g) => g.getAttribute('aria-label'))).toEqual(['Clientes', 'Análisis', 'Base de datos', 'Sistema']);
  });

  it('el encabezado muestra el logo y su botón de barra abre la hoja', async () => {
    const usuario = userEvent.setup();
    mostrarShell(miembro('cajero'));
    expect(within(screen.getByRole('banner')).getByRole('link', { name: 'Inicio' })).toBeInTheDocument();
    await act(async () => {
      await usuario.click(screen.getByRole('button', { name: 'Mostrar u ocultar la barra lateral' }));
    });
    expect(await screen.findByRole('dialog')).toBeInTheDocument();
  });

  it('Ctrl+B abre y cierra la hoja sin tocar el estado guardado de la barra lateral', async () => {
    const usuario = userEvent.setup();
    mostrarShell(miembro('cajero'));
    await usuario.keyboard('{Control>}b{/Control}');
    expect(await screen.findByRole('dialog')).toBeInTheDocument();
    await usuario.keyboard('{Control>}b{/Control}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(localStorage.getItem('tandara.barraLateral')).toBeNull();
  });
});
