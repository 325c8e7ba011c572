// The session provider against the real cloud service (demo business).
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { act, render, screen, waitFor } from '@testing-library/react';
import { nucleo } from '../common/nucleo';
import { accesosDemo, codigoDelCorreo, hayServicio, iniciarServicio, type ServicioDePrueba } from '../pruebas/servicio';
import { clienteNube, clienteRegistro, configurarNube } from './nube';
import { crearEmpresa, enviarCodigoRegistro, entrarConCodigo, entrarConCorreo } from './cuentas';
import { ProveedorSesion, useSesion } from './sesion';
import type { ContextoSesion } from './tipos';

let servicio: ServicioDePrueba;
let accesos: ReturnType<typeof accesosDemo>;

describe.skipIf(!hayServicio)('ProveedorSesion', () => {
  beforeAll(async () => {
    servicio = await iniciarServicio({ demo: true });
    accesos = accesosDemo(servicio.salida());
    configurarNube({ url: servicio.url, clave: servicio.clave });
  }, 30_000);

  afterAll(async () => {
    await clienteNube().auth.signOut({ scope: 'local' });
    await servicio?.detener();
  });

  let ultimo: ContextoSesion;
  function Espia() {
    ultimo = useSesion();
    return <span data-testid="estado">{ultimo.cargando ? 'cargando' : (ultimo.actual?.empresa.codigo ?? 'sin-empresa')}</span>;
  }

  async function montar() {
    const vista = render(
      <ProveedorSesion>
        <Espia />
      </ProveedorSesion>,
    );
    await waitFor(() => expect(ultimo.cargando).toBe(false), { timeout: 10_000 });
    return vista;
  }

  function lecturasDeMiembros(espia: { mock: { calls: unknown[][] } }) {
    return espia.mock.calls.filter(([entrada]) => String(entrada instanceof Request ? entrada.url : entrada).includes('/rest/v1/miembros')).length;
  }

  it('sin sesión no hay membresías ni empresa', async () => {
    const vista = await montar();
    expect(ultimo.sesion).toBeNull();
    expect(ultimo.membresias).toEqual([]);
    expect(ultimo.actual).toBeNull();
    vista.unmount();
  });

  it('un colaborador con una sola empresa queda en ella; un refresco del token no vuelve a cargar', async () => {
    const lecturas = vi.spyOn(globalThis, 'fetch');
    const vista = await montar();
    await act(() => entrarConCodigo(` ${accesos.colaborador.codigo.toUpperCase()} `, accesos.colaborador.usuario.toUpperCase(), accesos.colaborador.contrasena));
    await waitFor(() => expect(screen.getByTestId('estado')).toHaveTextContent(accesos.colaborador.codigo), { timeout: 10_000 });
    expect(ultimo.actual?.rol).toBe('cajero');
    // The selection is stored by an effect after the render.
    await waitFor(() => expect(localStorage.getItem('tandara.empresaSeleccionada')).toBe(ultimo.actual?.empresa.id));
    expect(nucleo.monedaActual().codigo).toBe(ultimo.actual?.empresa.moneda);
    const antes = lecturasDeMiembros(lecturas);
    expect(antes).toBe(1);

    await act(async () => {
      await clienteNube().auth.refreshSession();
    });
    await new Promise((r) => setTimeout(r, 200));
    expect(lecturasDeMiembros(lecturas)).toBe(antes);

    await act(() => ultimo.salir());
    await waitFor(() => expect(ultimo.sesion).toBeNull());
    await waitFor(() => expect(localStorage.getItem('tandara.empresaSeleccionada')).toBeNull());
    expect(nucleo.monedaActual().codigo).toBe('MXN');
    lecturas.mockRestore();
    vista.unmount();
  });

  it('una selección guardada de otra empresa se ignora cuando queda una sola', async () => {
    localStorage.setItem('tandara.empresaSeleccionada', '00000000-0000-4000-8000-000000000000');
    const vista = await montar();
    await act(() => entrarConCorreo(accesos.admin.correo, accesos.admin.contrasena));
    await waitFor(() => expect(ultimo.actual?.rol).toBe('administrador'), { timeout: 10_000 });
    await waitFor(() => expect(localStorage.getItem('tandara.empresaSeleccionada')).toBe(ultimo.actual?.empresa.id));
    await act(() => ultimo.salir());
    vista.unmount();
  });

  it('crear empresa: el cliente de registro nunca se queda con la sesión, falle o no la creación', async () => {
    const correo = 'nueva.duena@ejemplo.mx';
    const datos = { nombreDueno: 'Nueva Dueña', nombreEmpresa: 'Créditos Nuevos', correo: ` ${correo.toUpperCase()} `, codigo: '', contrasena: 'clave-nueva-1' };
    await enviarCodigoRegistro(datos.correo);
    const codigo = await codigoDelCorreo(servicio, correo);
    await expect(crearEmpresa({ ...datos, codigo: '000000' === codigo ? '111111' : '000000' })).rejects.toThrow(
      'El código no es correcto o ya venció. Revisa el último correo o pide otro código.',
    );
    // A refusal of the function after a good code: its own sentence, and the session is gone.
    await expect(crearEmpresa({ ...datos, nombreEmpresa: ' x ', codigo: ` ${codigo.slice(0, 3)}-${codigo.slice(3)} ` })).rejects.toThrow(
      'Escribe el nombre de tu empresa (al menos 2 letras).',
    );
    expect((await clienteRegistro().auth.getSession()).data.session).toBeNull();
    expect((await clienteNube().auth.getSession()).data.session).toBeNull();

    await enviarCodigoRegistro(correo);
    const otro = await codigoDelCorreo(servicio, correo, 1);
    await crearEmpresa({ ...datos, codigo: otro });
    expect((await clienteRegistro().auth.getSession()).data.session).toBeNull();
    const principal = (await clienteNube().auth.getSession()).data.session;
    expect(principal?.user.email).toBe(correo);
    await clienteNube().auth.signOut();
  });

  it('las credenciales equivocadas dan su mensaje', async () => {
    await expect(entrarConCorreo(accesos.admin.correo, 'no-es-la-clave')).rejects.toThrow('Correo o contraseña incorrectos.');
    await expect(entrarConCodigo(accesos.colaborador.codigo, accesos.colaborador.usuario, 'no-es-la-clave')).rejects.toThrow(
      'Código de empresa, usuario o contraseña incorrectos.',
    );
    await expect(entrarConCodigo(' ', 'ana', 'x')).rejects.toThrow('Escribe el código de la empresa y tu usuario.');
  });
});

it('useSesion fuera del proveedor falla con su mensaje', () => {
  function Suelto() {
    useSesion();
    return null;
  }
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  expect(() => render(<Suelto />)).toThrow('useSesion debe usarse dentro de ProveedorSesion');
});
