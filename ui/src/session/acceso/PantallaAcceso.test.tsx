import { describe, expect, it } from 'vitest';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import * as Tooltip from '@radix-ui/react-tooltip';
import { ProveedorTema } from '../../common/tema';
import { PantallaAcceso } from './PantallaAcceso';

function mostrar(aviso: string | null = null) {
  // No pause between keystrokes: the long forms take seconds under a loaded machine otherwise.
  const usuario = userEvent.setup({ delay: null });
  render(
    <ProveedorTema>
      <Tooltip.Provider>
        <PantallaAcceso aviso={aviso} />
      </Tooltip.Provider>
    </ProveedorTema>,
  );
  return usuario;
}

const boton = (nombre: string) => screen.getByRole('button', { name: nombre });
const campo = (nombre: string) => screen.getByLabelText(nombre);

describe('PantallaAcceso', () => {
  it('empieza en la portada y lleva a cada vista', async () => {
    const u = mostrar();
    expect(screen.getByText('Clientes, abonos y cortes conectados en un solo lugar.')).toBeInTheDocument();
    await u.click(boton('Crear empresa'));
    expect(screen.getByRole('heading', { name: 'Crear empresa' })).toBeInTheDocument();
    await u.click(boton('Volver'));
    await u.click(boton('Unirme a una empresa ya creada'));
    expect(screen.getByRole('heading', { name: 'Unirme a una empresa' })).toBeInTheDocument();
    await u.click(boton('Volver'));
    await u.click(boton('Ya tengo cuenta'));
    expect(screen.getByRole('heading', { name: 'Iniciar sesión' })).toBeInTheDocument();
  });

  it('con un aviso empieza en entrar y lo muestra como error', () => {
    mostrar('El enlace para cambiar la contraseña venció o ya se usó. Pide uno nuevo.');
    expect(screen.getByRole('heading', { name: 'Iniciar sesión' })).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent('El enlace para cambiar la contraseña venció o ya se usó. Pide uno nuevo.');
  });

  it('recuerda el tipo de cuenta y el código del negocio', async () => {
    localStorage.setItem('tandara.acceso.via', 'codigo');
    localStorage.setItem('tandara.acceso.codigo', 'mi-negocio');
    const u = mostrar();
    await u.click(boton('Ya tengo cuenta'));
    expect(screen.getByRole('tab', { name: 'Colaborador' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByText('Colaborador: entra con el código del negocio, tu usuario y tu contraseña.')).toBeInTheDocument();
    expect(campo('Código del negocio')).toHaveValue('mi-negocio');
  });

  it('cambiar de pestaña borra el error y cambia los campos', async () => {
    localStorage.setItem('tandara.acceso.via', 'codigo');
    const u = mostrar();
    await u.click(boton('Ya tengo cuenta'));
    await u.click(boton('Entrar'));
    expect(screen.getByRole('alert')).toHaveTextContent('Escribe el código de la empresa y tu usuario.');
    await u.click(screen.getByRole('tab', { name: 'Administrador' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(campo('Correo electrónico')).toBeInTheDocument();
    expect(screen.queryByLabelText('Usuario')).toBeNull();
  });

  it('olvidé mi contraseña depende del tipo de cuenta', async () => {
    const u = mostrar();
    await u.click(boton('Ya tengo cuenta'));
    await u.click(boton('¿Olvidaste tu contraseña?'));
    expect(screen.getByRole('heading', { name: 'Recuperar contraseña' })).toBeInTheDocument();
    await u.click(boton('Volver'));
    await u.click(screen.getByRole('tab', { name: 'Colaborador' }));
    await u.click(boton('¿Olvidaste tu contraseña?'));
    expect(screen.getByText('Pide al administrador de tu negocio que te ponga una contraseña nueva desde Administración → Usuarios.')).toBeInTheDocument();
    await u.click(boton('Volver a iniciar sesión'));
    expect(screen.getByRole('heading', { name: 'Iniciar sesión' })).toBeInTheDocument();
  });

  it('crear empresa revisa los datos en orden y conserva lo escrito', async () => {
    const u = mostrar();
    await u.click(boton('Crear empresa'));
    const enviar = () => u.click(boton('Enviar código a mi correo'));
    const pasos: [string, string, string][] = [
      ['Tu nombre', ' A ', 'Escribe tu nombre (al menos 2 letras).'],
      ['Tu nombre', 'Ana López', 'Escribe el nombre de tu empresa (al menos 2 letras).'],
      ['Nombre de tu empresa', 'Créditos Ana', 'Escribe un correo electrónico válido.'],
      ['Tu correo electrónico', 'ana@correo', 'Escribe un correo electrónico válido.'],
      ['Tu correo electrónico', 'ana@correo.mx', 'La contraseña debe tener al menos 8 caracteres.'],
      ['Contraseña', 'secreta123', 'Las dos contraseñas no coinciden.'],
    ];
    for (const [etiqueta, valor, mensaje] of pasos) {
      await u.clear(campo(etiqueta));
      await u.type(campo(etiqueta), valor);
      await enviar();
      expect(screen.getByRole('alert')).toHaveTextContent(mensaje);
    }
    expect(campo('Tu nombre')).toHaveValue('Ana López');
    expect(campo('Nombre de tu empresa')).toHaveValue('Créditos Ana');
  });

  it('unirse formatea el código de invitación y valida el usuario', async () => {
    const u = mostrar();
    await u.click(boton('Unirme a una empresa ya creada'));
    await u.type(campo('Código de invitación'), 'abcd12345x');
    expect(campo('Código de invitación')).toHaveValue('ABCD-1234');
    await u.click(boton('Unirme y entrar'));
    expect(screen.getByRole('alert')).toHaveTextContent('Escribe tu nombre (al menos 2 letras).');
    await u.type(campo('Tu nombre'), 'Juan Pérez');
    await u.type(campo('Elige tu usuario'), 'José');
    await u.click(boton('Unirme y entrar'));
    expect(screen.getByRole('alert')).toHaveTextContent('El usuario lleva de 2 a 40 letras minúsculas o números');
    await u.clear(campo('Elige tu usuario'));
    await u.type(campo('Elige tu usuario'), 'juan.p');
    await u.type(campo('Contraseña'), '1234567');
    await u.click(boton('Unirme y entrar'));
    expect(screen.getByRole('alert')).toHaveTextContent('La contraseña debe tener al menos 8 caracteres.');
  });

  it('un código de invitación corto se rechaza primero', async () => {
    const u = mostrar();
    await u.click(boton('Unirme a una empresa ya creada'));
    await u.type(campo('Código de invitación'), 'ab1');
    await u.click(boton('Unirme y entrar'));
    expect(screen.getByRole('alert')).toHaveTextContent('Escribe el código de invitación que te dio el administrador.');
  });

  it('el cambio de tema tiene su nombre accesible y se guarda', async () => {
    const u = mostrar();
    await u.click(boton('Cambiar a tema oscuro'));
    expect(document.documentElement).toHaveClass('dark');
    expect(localStorage.getItem('tandara-tema')).toBe('dark');
    expect(boton('Cambiar a tema claro')).toBeInTheDocument();
    await u.click(boton('Cambiar a tema claro'));
    expect(document.documentElement).not.toHaveClass('dark');
  });
});
