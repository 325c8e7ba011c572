// The print flow with the real rules module: which way a ticket goes, what each way shows, and
// the settings dialog saving every change at once. The host bridge is a test double here; the
// real host, CUPS and Chromium's print window are covered by the end-to-end journeys.
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { prepararDom } from '../shell/prueba-shell';
import { CLAVE_CONFIGURACION_TICKET, guardarConfiguracionTicket, leerConfiguracionTicket } from './configuracion';
import { DialogoImpresion } from './DialogoImpresion';
import { imprimirTicket, listarImpresoras } from './impresion';
import { reglasTickets, type ConfiguracionTicket } from './reglas';

type Invocar = (comando: string, argumentos?: Record<string, unknown>) => Promise<unknown>;

function conHost(invocar: Invocar) {
  const espia = vi.fn(invocar);
  window.tandaraPuente = { plataforma: 'linux', version: '2.0.16', nube: null, invocar: espia };
  return espia;
}

// Pages sent to the system print window, as the frame held them when print() was called.
function vigilarVentana() {
  const impresos: string[] = [];
  const prototipo = HTMLIFrameElement.prototype;
  const descriptor = Object.getOwnPropertyDescriptor(prototipo, 'contentWindow')!;
  Object.defineProperty(prototipo, 'contentWindow', {
    configurable: true,
    get(this: HTMLIFrameElement) {
      const ventana = descriptor.get!.call(this) as Window;
      ventana.print = () => impresos.push(this.contentDocument!.documentElement.outerHTML);
      ventana.focus = () => undefined;
      return ventana;
    },
  });
  return { impresos, restaurar: () => Object.defineProperty(prototipo, 'contentWindow', descriptor) };
}

const config = (cambios: Partial<ConfiguracionTicket> = {}): ConfiguracionTicket => ({ ancho: '58', impresora: '', letra: 10, ...cambios });

let ventana: ReturnType<typeof vigilarVentana>;
beforeEach(() => {
  ventana = vigilarVentana();
  vi.spyOn(toast, 'success');
  vi.spyOn(toast, 'error');
});
afterEach(() => {
  ventana.restaurar();
  delete window.tandaraPuente;
  vi.restoreAllMocks();
  document.querySelectorAll('iframe').forEach((f) => f.remove());
});

describe('configuración del ticket en este equipo', () => {
  it('sin nada guardado da los valores por omisión; guardar reemplaza todo el objeto', () => {
    expect(leerConfiguracionTicket()).toEqual(config());
    localStorage.setItem(CLAVE_CONFIGURACION_TICKET, '{"ancho":"80","impresora":"Caja","letra":12,"otro":1}');
    guardarConfiguracionTicket(config({ letra: 9 }));
    expect(JSON.parse(localStorage.getItem(CLAVE_CONFIGURACION_TICKET)!)).toEqual(config({ letra: 9 }));
    expect(leerConfiguracionTicket()).toEqual(config({ letra: 9 }));
  });

  it('repara cada campo de lo guardado por su cuenta', () => {
    localStorage.setItem(CLAVE_CONFIGURACION_TICKET, '{"ancho":80,"impresora":"Caja","letra":20}');
    expect(leerConfiguracionTicket()).toEqual(config({ impresora: 'Caja' }));
    localStorage.setItem(CLAVE_CONFIGURACION_TICKET, 'no es json');
    expect(leerConfiguracionTicket()).toEqual(config());
  });
});

describe('imprimirTicket', () => {
  const texto = 'CORTE <1> & "2"\n';

  it.each([
    { caso: 'sin el programa de escritorio, aunque haya impresora', host: false, impresora: 'Caja' },
    { caso: 'con el programa y una impresora de solo espacios', host: true, impresora: '   ' },
    { caso: 'con el programa y sin impresora', host: true, impresora: '' },
  ])('$caso va a la ventana de impresión sin llamar al programa', async ({ host, impresora }) => {
    const invocar = host ? conHost(async () => null) : null;
    await expect(imprimirTicket(texto, config({ impresora, ancho: '80', letra: 12 }))).resolves.toBe('ventana');
    expect(invocar?.mock.calls ?? []).toEqual([]);
    expect(ventana.impresos).toHaveLength(1);
    const marco = document.querySelector('iframe')!;
    expect(marco.style.width).toBe('0px');
    expect(marco.style.height).toBe('0px');
    const pagina = marco.contentDocument!;
    expect(pagina.title).toBe('Corte de caja');
    expect(pagina.querySelector('pre')?.textContent).toBe(texto);
    expect(pagina.querySelector('style')?.textContent).toMatch(/@page { size: 80mm [\d.]+mm; margin: 2mm; }/);
    expect(pagina.querySelector('style')?.textContent).toContain('font-size: 12pt;');
    expect(toast.success).not.toHaveBeenCalled();
  });

  it('quita el marco un segundo después', async () => {
    vi.useFakeTimers();
    try {
      await imprimirTicket('x', config(), 'Prueba');
      act(() => vi.advanceTimersByTime(999));
      expect(document.querySelector('iframe')).not.toBeNull();
      act(() => vi.advanceTimersByTime(1));
      expect(document.querySelector('iframe')).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it('con impresora elegida manda el texto en crudo con el nombre recortado y avisa', async () => {
    const invocar = conHost(async () => null);
    await expect(imprimirTicket(texto, config({ impresora: '  TM-T20 ' }), 'Lista de visitas · Todos')).resolves.toBe('raw');
    expect(invocar).toHaveBeenCalledWith('imprimir_ticket_raw', { impresora: 'TM-T20', texto, titulo: 'Lista de visitas · Todos' });
    expect(toast.success).toHaveBeenCalledWith('Ticket enviado a TM-T20');
    expect(ventana.impresos).toEqual([]);
  });

  it.each([
    { caso: 'el mensaje del programa', falla: new Error("No se pudo abrir la impresora 'Vieja'."), mensaje: "No se pudo abrir la impresora 'Vieja'." },
    { caso: 'el aviso propio cuando la falla no trae texto', falla: { codigo: 3 }, mensaje: 'No se pudo imprimir en modo RAW; abriendo ventana de impresión.' },
  ])('si falla en crudo muestra $caso y el mismo ticket va a la ventana', async ({ falla, mensaje }) => {
    conHost(async () => Promise.reject(falla));
    await expect(imprimirTicket(texto, config({ impresora: 'Vieja' }), 'Corte de caja')).resolves.toBe('ventana');
    expect(toast.error).toHaveBeenCalledWith(mensaje);
    expect(toast.success).not.toHaveBeenCalled();
    expect(document.querySelector('iframe')!.contentDocument!.querySelector('pre')?.textContent).toBe(texto);
  });
});

describe('listarImpresoras', () => {
  it('sin el programa de escritorio da la lista vacía sin preguntar', async () => {
    await expect(listarImpresoras()).resolves.toEqual({ impresoras: [], predeterminada: '' });
  });

  it.each([
    { respuesta: { impresoras: ['alfa', 'Beta'], predeterminada: 'Beta' }, espera: { impresoras: ['alfa', 'Beta'], predeterminada: 'Beta' } },
    { respuesta: { impresoras: 'alfa', predeterminada: 7 }, espera: { impresoras: [], predeterminada: '' } },
    { respuesta: null, espera: { impresoras: [], predeterminada: '' } },
  ])('conserva solo una lista y un texto: $respuesta', async ({ respuesta, espera }) => {
    conHost(async () => respuesta);
    await expect(listarImpresoras()).resolves.toEqual(espera);
  });

  it('una consulta fallida da la lista vacía sin mensaje', async () => {
    conHost(async () => Promise.reject(new Error('No se pudieron consultar las impresoras: x')));
    await expect(listarImpresoras()).resolves.toEqual({ impresoras: [], predeterminada: '' });
    expect(toast.error).not.toHaveBeenCalled();
  });
});

describe('DialogoImpresion', () => {
  beforeEach(() => prepararDom());

  async function abrir() {
    const usuario = userEvent.setup({ delay: null });
    render(<DialogoImpresion />);
    await usuario.click(screen.getByRole('button', { name: 'Impresión' }));
    return { usuario, dialogo: screen.getByRole('dialog', { name: 'Impresión del ticket' }) };
  }
  const guardada = () => JSON.parse(localStorage.getItem(CLAVE_CONFIGURACION_TICKET) ?? 'null') as ConfiguracionTicket | null;

  it('en el programa lista las impresoras sin elegir ninguna y guarda cada cambio al momento', async () => {
    let responder: (v: unknown) => void = () => undefined;
    const invocar = conHost((comando) =>
      comando === 'listar_impresoras' ? new Promise((r) => (responder = r)) : Promise.resolve(null),
    );
    const { usuario, dialogo } = await abrir();
    expect(within(dialogo).getByText(/Elige tu impresora térmica para imprimir directo en RAW ESC\/POS/)).toBeInTheDocument();
    // The refresh waits for the list, its symbol turning.
    const actualizar = within(dialogo).getByRole('button', { name: 'Actualizar' });
    expect(actualizar).toBeDisabled();
    expect(actualizar.querySelector('svg')).toHaveClass('animate-spin');
    await act(async () => responder({ impresoras: ['alfa', 'Beta'], predeterminada: 'Beta' }));
    await waitFor(() => expect(actualizar).toBeEnabled());
    const lista = within(dialogo).getByRole('combobox', { name: 'Impresora térmica' });
    expect(within(lista).getAllByRole('option').map((o) => o.textContent)).toEqual(['Ventana de impresión / Guardar PDF', 'alfa', 'Beta (predeterminada)']);
    expect(lista).toHaveValue('');
    expect(within(dialogo).getByText('Motor activo: Ventana de impresión de Windows / PDF.')).toBeInTheDocument();

    // The font size is only for the print window; a typed 20 stores 16.
    const letra = within(dialogo).getByRole('spinbutton', { name: 'Tamaño de letra (PDF / ventana)' });
    await usuario.clear(letra);
    await usuario.type(letra, '20');
    expect(guardada()?.letra).toBe(16);
    await usuario.clear(letra);
    expect(guardada()?.letra).toBe(10);

    await usuario.selectOptions(lista, 'alfa');
    expect(guardada()).toEqual({ ancho: '58', impresora: 'alfa', letra: 10 });
    expect(within(dialogo).getByText('Motor activo: RAW ESC/POS directo (sin borrosidad, con corte automático).')).toBeInTheDocument();
    expect(within(dialogo).queryByRole('spinbutton')).toBeNull();

    await usuario.click(within(dialogo).getByRole('button', { name: '80 mm' }));
    expect(within(dialogo).getByRole('button', { name: '80 mm' })).toHaveAttribute('aria-pressed', 'true');
    expect(within(dialogo).getByRole('button', { name: '58 mm' })).toHaveAttribute('aria-pressed', 'false');
    expect(guardada()?.ancho).toBe('80');

    // The test ticket follows what the dialog shows: 48 columns on 80 mm, raw on the printer.
    await usuario.click(within(dialogo).getByRole('button', { name: 'Imprimir ticket de prueba' }));
    const esperado = reglasTickets.ticketPrueba({ ancho: '80', impresora: 'alfa', letra: 10 });
    expect(esperado.split('\n')[1]).toHaveLength(48);
    await waitFor(() => expect(invocar).toHaveBeenCalledWith('imprimir_ticket_raw', { impresora: 'alfa', texto: esperado, titulo: 'Prueba' }));
  });

  it('una impresora elegida que ya no está sigue elegida', async () => {
    guardarConfiguracionTicket(config({ impresora: 'Desinstalada' }));
    conHost(async () => ({ impresoras: ['alfa'], predeterminada: '' }));
    const { dialogo } = await abrir();
    const lista = within(dialogo).getByRole('combobox', { name: 'Impresora térmica' });
    await waitFor(() => expect(within(lista).getAllByRole('option')).toHaveLength(3));
    expect(lista).toHaveValue('Desinstalada');
  });

  it('en el navegador no muestra la fila de la impresora y la prueba va a la ventana', async () => {
    const { usuario, dialogo } = await abrir();
    expect(within(dialogo).queryByRole('combobox')).toBeNull();
    expect(within(dialogo).getByText('Motor activo: Ventana de impresión de Windows / PDF.')).toBeInTheDocument();
    await usuario.click(within(dialogo).getByRole('button', { name: 'Imprimir ticket de prueba' }));
    expect(ventana.impresos).toHaveLength(1);
    const pagina = document.querySelector('iframe')!.contentDocument!;
    expect(pagina.title).toBe('Prueba');
    expect(pagina.querySelector('pre')?.textContent).toBe(reglasTickets.ticketPrueba(config()));
  });
});
