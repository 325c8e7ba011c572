import { act, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { AnilloAvance } from './AnilloAvance';
import { GraficaBarras, type PuntoGrafica } from './GraficaBarras';
import { imprimirDocumento, imprimirLista, tablaImprimible } from './impresion';
import { Paginador } from './Paginador';
import { paginar } from './paginar';

const numeros = (n: number) => Array.from({ length: n }, (_, i) => i + 1);

describe('paginar', () => {
  it.each([
    [7, 1, 1, 1, [1, 7]],
    [8, 1, 1, 2, [1, 7]],
    [8, 2, 2, 2, [8, 8]],
    [20, 5, 3, 3, [15, 20]],
    [20, 0, 1, 3, [1, 7]],
    [20, Number.NaN, 1, 3, [1, 7]],
  ])('%i elementos, página %s → página %i de %i', (total, pedida, pagina, paginas, [desde, hasta]) => {
    const p = paginar(numeros(total), pedida);
    expect([p.pagina, p.paginas, p.desde, p.hasta, p.total]).toEqual([pagina, paginas, desde, hasta, total]);
    expect(p.items).toEqual(numeros(total).slice(desde - 1, hasta));
  });

  it('una lista vacía tiene una página sin posiciones', () => {
    expect(paginar([], 3)).toMatchObject({ items: [], pagina: 1, paginas: 1, desde: 0, hasta: 0, total: 0 });
  });

  it('respeta otro tamaño de página', () => {
    const p = paginar(numeros(450), 3, 200);
    expect([p.desde, p.hasta, p.items.length, p.paginas]).toEqual([401, 450, 50, 3]);
  });
});

function ListaPaginada({ total }: { total: number }) {
  const [pagina, setPagina] = useState(1);
  const p = paginar(numeros(total), pagina);
  return (
    <>
      <ul>
        {p.items.map((n) => (
          <li key={n}>{n}</li>
        ))}
      </ul>
      <Paginador pagina={p} alCambiar={setPagina} />
    </>
  );
}

describe('Paginador', () => {
  it('siete elementos caben en una página y no hay paginador', () => {
    render(<ListaPaginada total={7} />);
    expect(screen.queryByRole('button', { name: 'Página siguiente' })).toBeNull();
    expect(screen.getAllByRole('listitem')).toHaveLength(7);
  });

  it('ocho elementos se recorren con sus botones, cada uno desactivado en su extremo', async () => {
    const usuario = userEvent.setup();
    const { container } = render(<ListaPaginada total={8} />);
    const anterior = screen.getByRole('button', { name: 'Página anterior' });
    const siguiente = screen.getByRole('button', { name: 'Página siguiente' });
    expect(container).toHaveTextContent('1–7 de 8');
    expect(container).toHaveTextContent('1 / 2');
    expect(anterior).toBeDisabled();
    await usuario.click(siguiente);
    expect(container).toHaveTextContent('8–8 de 8');
    expect(container).toHaveTextContent('2 / 2');
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual(['8']);
    expect(siguiente).toBeDisabled();
    expect(anterior).toBeEnabled();
    expect(screen.getByText('8', { selector: 'strong' })).toBeInTheDocument();
  });

  it('con más por leer, el total y las páginas se dicen como mínimo', () => {
    const { container } = render(<Paginador pagina={paginar(numeros(50), 8)} hayMas alCambiar={() => {}} />);
    expect(container).toHaveTextContent('50–50 de 50+');
    expect(container).toHaveTextContent('8 / 8+');
    expect(screen.getByRole('button', { name: 'Página siguiente' })).toBeDisabled();
  });
});

const semana: PuntoGrafica[] = [
  { etiqueta: 'L', detalle: 'lunes 5', valores: [2500] },
  { etiqueta: 'M', detalle: 'martes 6', valores: [12000] },
  { etiqueta: 'X', detalle: 'miércoles 7', valores: [0] },
];

describe('GraficaBarras', () => {
  it('sin ningún valor muestra el texto vacío en lugar de barras', () => {
    render(<GraficaBarras puntos={semana.map((p) => ({ ...p, valores: [0] }))} series={['Cobrado']} titulo="Cobro" />);
    expect(screen.getByText('Sin movimientos todavía.')).toBeInTheDocument();
    expect(screen.queryByRole('img')).toBeNull();
  });

  it('lleva el título como nombre accesible y rotula el eje en dinero', () => {
    const { container } = render(<GraficaBarras puntos={semana} series={['Cobrado']} titulo="Cobro de la semana" />);
    expect(screen.getByRole('img', { name: 'Cobro de la semana' })).toBeInTheDocument();
    const etiquetas = Array.from(container.querySelectorAll('text')).map((t) => t.textContent);
    expect(etiquetas).toEqual(expect.arrayContaining(['$0', '$6.0k', '$12k', 'L', 'M', 'X']));
    // The zero point draws no bar; the other two do.
    expect(container.querySelectorAll('path')).toHaveLength(2);
  });

  it('sin título se llama "Gráfica de barras"; en modo número los valores no llevan moneda', () => {
    const { container } = render(
      <GraficaBarras numeros puntos={[{ etiqueta: 'a', detalle: 'A', valores: [3, 1] }]} series={['Pagos', 'Faltas']} />,
    );
    expect(screen.getByRole('img', { name: 'Gráfica de barras' })).toBeInTheDocument();
    const etiquetas = Array.from(container.querySelectorAll('text')).map((t) => t.textContent);
    expect(etiquetas).toEqual(['0', '', '3', 'a']);
    // Two series get a legend.
    expect(screen.getByText('Pagos')).toBeInTheDocument();
    expect(screen.getByText('Faltas')).toBeInTheDocument();
  });

  it('señalar una ranura muestra su detalle con cada serie; elegirla avisa con su índice', async () => {
    const elegidos: number[] = [];
    const { container } = render(
      <GraficaBarras puntos={semana} series={['Cobrado']} alElegir={(i) => elegidos.push(i)} />,
    );
    const ranura = container.querySelector('[data-ranura="1"]')!;
    fireEvent.pointerEnter(ranura);
    const pista = screen.getByRole('tooltip');
    expect(pista).toHaveTextContent('martes 6');
    expect(pista).toHaveTextContent('Cobrado');
    expect(pista).toHaveTextContent('$12,000.00');
    fireEvent.click(ranura);
    expect(ranura).toHaveAttribute('aria-pressed', 'true');
    fireEvent.click(ranura);
    expect(ranura).toHaveAttribute('aria-pressed', 'false');
    fireEvent.keyDown(container.querySelector('[data-ranura="0"]')!, { key: 'Enter' });
    expect(elegidos).toEqual([1, 1, 0]);
  });
});

describe('AnilloAvance', () => {
  it.each([
    [62.5, '63%'],
    [140, '100%'],
    [-8, '0%'],
  ])('%s se muestra como %s', (valor, texto) => {
    render(<AnilloAvance porcentaje={valor} etiqueta="cobrado" />);
    expect(screen.getByRole('img', { name: `${texto} cobrado` })).toHaveTextContent(`${texto}cobrado`);
  });

  it('sin avance no dibuja el arco', () => {
    const { container } = render(<AnilloAvance porcentaje={0} />);
    expect(container.querySelectorAll('circle')).toHaveLength(1);
  });
});

describe('documentos imprimibles', () => {
  afterEach(() => vi.useRealTimers());

  it('una tabla imprime literalmente &, <, > y comillas', () => {
    const html = tablaImprimible(['Cliente "A"', 'Saldo'], [['Luis & <Hijos>', 1500]], [1]);
    const tabla = document.createElement('div');
    tabla.innerHTML = html;
    expect(tabla.querySelector('th')?.textContent).toBe('Cliente "A"');
    expect(tabla.querySelector('td')?.textContent).toBe('Luis & <Hijos>');
    expect(tabla.querySelectorAll('b, hijos')).toHaveLength(0);
    expect(tabla.querySelector('td.dinero')?.textContent).toBe('$1,500.00');
  });

  it('imprime en un marco oculto que se quita un segundo después', () => {
    vi.useFakeTimers();
    const impresos: string[] = [];
    const original = HTMLIFrameElement.prototype;
    const descriptor = Object.getOwnPropertyDescriptor(original, 'contentWindow')!;
    Object.defineProperty(original, 'contentWindow', {
      configurable: true,
      get(this: HTMLIFrameElement) {
        const ventana = descriptor.get!.call(this) as Window;
        ventana.print = () => impresos.push(this.contentDocument!.documentElement.outerHTML);
        ventana.focus = () => undefined;
        return ventana;
      },
    });
    try {
      imprimirLista('Atrasados & pendientes', 'Semana 3', ['Cliente', 'Debe'], [['Ana', 300]], [1]);
      expect(impresos).toHaveLength(1);
      const marco = document.querySelector('iframe')!;
      expect(marco.style.width).toBe('0px');
      const impreso = marco.contentDocument!;
      expect(impreso.title).toBe('Atrasados & pendientes');
      expect(impreso.querySelector('h1')?.textContent).toBe('Atrasados & pendientes');
      expect(impreso.querySelector('.subtitulo')?.textContent).toBe('Semana 3');
      expect(Array.from(impreso.querySelectorAll('th')).map((th) => th.textContent)).toEqual(['Cliente', 'Debe', 'Visitado / notas']);
      expect(impreso.querySelector('style')?.textContent).toContain('size:letter landscape');
      act(() => vi.advanceTimersByTime(999));
      expect(document.querySelector('iframe')).not.toBeNull();
      act(() => vi.advanceTimersByTime(1));
      expect(document.querySelector('iframe')).toBeNull();
      imprimirDocumento('Corte', '<p>x</p>');
      expect(impresos[1]).toContain('size:letter;');
    } finally {
      Object.defineProperty(original, 'contentWindow', descriptor);
    }
  });
});
