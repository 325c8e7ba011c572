import { useEffect, useState, type FormEvent, type ReactNode } from 'react';
import * as Tabs from '@radix-ui/react-tabs';
import { nucleo } from '../../common/nucleo';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Campo } from '../../common/ui/Campo';
import { crearEmpresa, entrarConCodigo, entrarConCorreo, enviarCodigoRegistro, pedirEnlaceRecuperacion, unirseAEmpresa } from '../cuentas';
import { codigoGuardado, guardarCodigo, guardarVia, viaGuardada, type Via } from './almacen';
import { MarcoAcceso } from './MarcoAcceso';

export type Vista = 'portada' | 'crear' | 'crearCodigo' | 'unirse' | 'entrar' | 'olvide' | 'enviado';

const CORREO_VALIDO = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const ESPERA_REENVIO = 60;

interface Campos {
  nombre: string;
  empresa: string;
  correo: string;
  contrasena: string;
  repetida: string;
  codigoCorreo: string;
  invitacion: string;
  usuario: string;
  codigoNegocio: string;
}

function mensajeDe(e: unknown, respaldo: string): string {
  return e instanceof Error && e.message ? e.message : respaldo;
}

export function PantallaAcceso({ aviso = null }: { aviso?: string | null }) {
  const [vista, setVista] = useState<Vista>(aviso ? 'entrar' : 'portada');
  const [via, setVia] = useState<Via>(viaGuardada);
  const [error, setError] = useState<string | null>(aviso);
  const [ocupado, setOcupado] = useState(false);
  const [cuenta, setCuenta] = useState(0);
  const [c, setC] = useState<Campos>(() => ({
    nombre: '',
    empresa: '',
    correo: '',
    contrasena: '',
    repetida: '',
    codigoCorreo: '',
    invitacion: '',
    usuario: '',
    codigoNegocio: codigoGuardado(),
  }));
  const poner = (campo: keyof Campos) => (e: { target: { value: string } }) => setC((a) => ({ ...a, [campo]: e.target.value }));

  useEffect(() => {
    if (cuenta <= 0) return;
    const t = setTimeout(() => setCuenta((s) => Math.max(0, s - 1)), 1000);
    return () => clearTimeout(t);
  }, [cuenta]);

  function ir(nueva: Vista) {
    setError(null);
    setVista(nueva);
  }

  // Runs one operation with the buttons locked; a failure shows above the submit button.
  async function ejecutar(respaldo: string, operacion: () => Promise<void>) {
    setError(null);
    setOcupado(true);
    try {
      await operacion();
    } catch (e) {
      setError(mensajeDe(e, respaldo));
    } finally {
      setOcupado(false);
    }
  }

  const enviar = (accion: () => void | Promise<void>) => (e: FormEvent) => {
    e.preventDefault();
    void accion();
  };

  const entrar = () =>
    ejecutar('No se pudo iniciar sesión.', async () => {
      if (via === 'codigo') {
        await entrarConCodigo(c.codigoNegocio, c.usuario, c.contrasena);
        guardarCodigo(c.codigoNegocio.trim().toLowerCase());
      } else {
        await entrarConCorreo(c.correo, c.contrasena);
      }
      guardarVia(via);
    });

  const pedirCodigo = () => {
    if (c.nombre.trim().length < 2) return setError('Escribe tu nombre (al menos 2 letras).');
    if (c.empresa.trim().length < 2) return setError('Escribe el nombre de tu empresa (al menos 2 letras).');
    if (!CORREO_VALIDO.test(c.correo.trim())) return setError('Escribe un correo electrónico válido.');
    const invalida = nucleo.validarContrasena(c.contrasena, c.repetida);
    if (invalida) return setError(invalida);
    return ejecutar('No se pudo enviar el código.', async () => {
      await enviarCodigoRegistro(c.correo);
      setC((a) => ({ ...a, codigoCorreo: '' }));
      setCuenta(ESPERA_REENVIO);
      setVista('crearCodigo');
    });
  };

  const reenviar = () =>
    ejecutar('No se pudo enviar el código.', async () => {
      await enviarCodigoRegistro(c.correo);
      setCuenta(ESPERA_REENVIO);
    });

  const crear = () => {
    if (c.codigoCorreo.replace(/\D/g, '').length < 6) return setError('Escribe el código que te llegó al correo.');
    return ejecutar('No se pudo crear la empresa.', async () => {
      await crearEmpresa({ nombreDueno: c.nombre, nombreEmpresa: c.empresa, correo: c.correo, codigo: c.codigoCorreo, contrasena: c.contrasena });
      guardarVia('correo');
    });
  };

  const unirse = () => {
    if (c.invitacion.trim().length < 4) return setError('Escribe el código de invitación que te dio el administrador.');
    if (c.nombre.trim().length < 2) return setError('Escribe tu nombre (al menos 2 letras).');
    const usuarioInvalido = nucleo.validarUsuario(c.usuario);
    if (usuarioInvalido) return setError(usuarioInvalido);
    const invalida = nucleo.validarContrasena(c.contrasena, c.repetida);
    if (invalida) return setError(invalida);
    return ejecutar('No se pudo unir al equipo.', async () => {
      const { empresaCodigo } = await unirseAEmpresa({ codigo: c.invitacion, nombre: c.nombre, usuario: c.usuario, contrasena: c.contrasena });
      guardarVia('codigo');
      guardarCodigo(empresaCodigo);
    });
  };

  const recuperar = () =>
    ejecutar('No se pudo enviar el correo.', async () => {
      await pedirEnlaceRecuperacion(c.correo);
      setVista('enviado');
    });

  const contrasenas = (
    <>
      <Campo etiqueta="Contraseña" type="password" autoComplete="new-password" ayuda="Mínimo 8 caracteres" value={c.contrasena} onChange={poner('contrasena')} disabled={ocupado} />
      <Campo etiqueta="Repite la contraseña" type="password" autoComplete="new-password" value={c.repetida} onChange={poner('repetida')} disabled={ocupado} />
    </>
  );

  let contenido: ReactNode;
  switch (vista) {
    case 'portada':
      contenido = (
        <div className="flex w-full max-w-md flex-col items-center text-center">
          <h1 className="text-4xl font-bold leading-tight tracking-tight sm:text-5xl">
            Tu cobranza,
            <br />
            <span className="text-acento">al día.</span>
          </h1>
          <p className="mt-4 text-base text-texto-2">Clientes, abonos y cortes conectados en un solo lugar.</p>
          <div className="mt-8 flex w-full flex-col gap-3">
            <Boton ancho className="h-11 text-base" onClick={() => ir('crear')}>
              Crear empresa
            </Boton>
            <Boton ancho variante="secundario" className="h-11 text-base" onClick={() => ir('unirse')}>
              Unirme a una empresa ya creada
            </Boton>
            <Boton ancho variante="fantasma" className="h-11 text-base" onClick={() => ir('entrar')}>
              Ya tengo cuenta
            </Boton>
          </div>
        </div>
      );
      break;
    case 'crear':
      contenido = (
        <Formulario
          titulo="Crear empresa"
          texto="Registra tu negocio. Te mandaremos un código a tu correo para confirmar que es tuyo. Como administrador entrarás con tu correo y contraseña, y podrás generar códigos para tus cobradores."
          onSubmit={enviar(pedirCodigo)}
        >
          <Campo etiqueta="Tu nombre" maxLength={150} placeholder="ej. María López" autoComplete="name" value={c.nombre} onChange={poner('nombre')} disabled={ocupado} />
          <Campo etiqueta="Nombre de tu empresa" maxLength={150} placeholder="ej. Créditos La Esperanza" autoComplete="organization" value={c.empresa} onChange={poner('empresa')} disabled={ocupado} />
          <Campo etiqueta="Tu correo electrónico" type="email" autoComplete="email" value={c.correo} onChange={poner('correo')} disabled={ocupado} />
          {contrasenas}
          <Alerta texto={error} />
          <Boton type="submit" ancho ocupado={ocupado}>
            Enviar código a mi correo
          </Boton>
          <Boton variante="fantasma" ancho disabled={ocupado} onClick={() => ir('portada')}>
            Volver
          </Boton>
        </Formulario>
      );
      break;
    case 'crearCodigo':
      contenido = (
        <Formulario
          titulo="Confirma tu correo"
          texto={`Te mandamos un código a ${c.correo.trim().toLowerCase()}. Escríbelo aquí para crear tu empresa. Si no aparece, busca en correo no deseado.`}
          onSubmit={enviar(crear)}
        >
          <Campo
            etiqueta="Código del correo"
            inputMode="numeric"
            autoComplete="one-time-code"
            maxLength={10}
            placeholder="123456"
            className="cifras"
            value={c.codigoCorreo}
            onChange={(e) => setC((a) => ({ ...a, codigoCorreo: e.target.value.replace(/\D/g, '').slice(0, 10) }))}
            disabled={ocupado}
          />
          <Alerta texto={error} />
          <Boton type="submit" ancho ocupado={ocupado}>
            Crear empresa y entrar
          </Boton>
          <Boton variante="secundario" ancho disabled={ocupado || cuenta > 0} onClick={() => void reenviar()}>
            {cuenta > 0 ? `Mandar otro código en ${cuenta} s` : 'Mandar otro código'}
          </Boton>
          <Boton variante="fantasma" ancho disabled={ocupado} onClick={() => ir('crear')}>
            Cambiar mis datos
          </Boton>
        </Formulario>
      );
      break;
    case 'unirse':
      contenido = (
        <Formulario
          titulo="Unirme a una empresa"
          texto="Escribe el código de invitación que te dio el administrador y elige tu propio usuario y contraseña (sin correo)."
          onSubmit={enviar(unirse)}
        >
          <Campo
            etiqueta="Código de invitación"
            maxLength={9}
            placeholder="ABCD-1234"
            autoCapitalize="characters"
            className="cifras"
            value={c.invitacion}
            onChange={(e) => setC((a) => ({ ...a, invitacion: nucleo.formatoCodigoInvitacion(e.target.value) }))}
            disabled={ocupado}
          />
          <Campo etiqueta="Tu nombre" maxLength={150} placeholder="ej. Juan Pérez" autoComplete="name" value={c.nombre} onChange={poner('nombre')} disabled={ocupado} />
          <Campo etiqueta="Elige tu usuario" maxLength={40} placeholder="ej. juan" autoComplete="username" autoCapitalize="none" value={c.usuario} onChange={poner('usuario')} disabled={ocupado} />
          {contrasenas}
          <Alerta texto={error} />
          <Boton type="submit" ancho ocupado={ocupado}>
            Unirme y entrar
          </Boton>
          <Boton variante="fantasma" ancho disabled={ocupado} onClick={() => ir('portada')}>
            Volver
          </Boton>
        </Formulario>
      );
      break;
    case 'entrar':
      contenido = (
        <Formulario titulo="Iniciar sesión" onSubmit={enviar(entrar)}>
          <Tabs.Root
            value={via}
            onValueChange={(v) => {
              setVia(v as Via);
              setError(null);
            }}
          >
            <Tabs.List aria-label="Tipo de cuenta" className="grid grid-cols-2 rounded-control bg-superficie-2 p-1">
              {(
                [
                  ['correo', 'Administrador'],
                  ['codigo', 'Colaborador'],
                ] as const
              ).map(([valor, etiqueta]) => (
                <Tabs.Trigger
                  key={valor}
                  value={valor}
                  disabled={ocupado}
                  className="h-8 rounded-[5px] text-sm font-medium text-texto-2 data-[state=active]:bg-superficie data-[state=active]:text-texto data-[state=active]:shadow-sm data-[state=active]:ring-1 data-[state=active]:ring-borde"
                >
                  {etiqueta}
                </Tabs.Trigger>
              ))}
            </Tabs.List>
          </Tabs.Root>
          <p className="text-sm text-texto-2">
            {via === 'correo' ? 'Administrador: entra con tu correo y contraseña.' : 'Colaborador: entra con el código del negocio, tu usuario y tu contraseña.'}
          </p>
          {via === 'correo' ? (
            <Campo etiqueta="Correo electrónico" type="email" autoComplete="email" value={c.correo} onChange={poner('correo')} disabled={ocupado} />
          ) : (
            <>
              <Campo etiqueta="Código del negocio" placeholder="ej. mi-negocio" autoCapitalize="none" value={c.codigoNegocio} onChange={poner('codigoNegocio')} disabled={ocupado} />
              <Campo etiqueta="Usuario" autoComplete="username" autoCapitalize="none" value={c.usuario} onChange={poner('usuario')} disabled={ocupado} />
            </>
          )}
          <Campo
            etiqueta="Contraseña"
            type="password"
            autoComplete="current-password"
            value={c.contrasena}
            onChange={poner('contrasena')}
            disabled={ocupado}
            extra={
              <button type="button" disabled={ocupado} className="text-xs font-medium text-acento hover:underline disabled:opacity-60" onClick={() => ir('olvide')}>
                ¿Olvidaste tu contraseña?
              </button>
            }
          />
          <Alerta texto={error} />
          <Boton type="submit" ancho ocupado={ocupado}>
            Entrar
          </Boton>
          <Boton variante="fantasma" ancho disabled={ocupado} onClick={() => ir('portada')}>
            Volver
          </Boton>
        </Formulario>
      );
      break;
    case 'olvide':
      contenido =
        via === 'codigo' ? (
          <Formulario
            titulo="¿Olvidaste tu contraseña?"
            texto="Pide al administrador de tu negocio que te ponga una contraseña nueva desde Administración → Usuarios."
            onSubmit={enviar(() => ir('entrar'))}
          >
            <Boton type="submit" ancho>
              Volver a iniciar sesión
            </Boton>
          </Formulario>
        ) : (
          <Formulario titulo="Recuperar contraseña" texto="Te enviaremos un enlace a tu correo para que pongas una contraseña nueva." onSubmit={enviar(recuperar)}>
            <Campo etiqueta="Correo electrónico" type="email" autoComplete="email" value={c.correo} onChange={poner('correo')} disabled={ocupado} />
            <Alerta texto={error} />
            <Boton type="submit" ancho ocupado={ocupado}>
              Enviar enlace
            </Boton>
            <Boton variante="fantasma" ancho disabled={ocupado} onClick={() => ir('entrar')}>
              Volver
            </Boton>
          </Formulario>
        );
      break;
    case 'enviado':
      contenido = (
        <Formulario
          titulo="Revisa tu correo"
          texto={`Si ${c.correo} tiene cuenta, le llegará un enlace para poner una contraseña nueva. Ábrelo en este mismo equipo. Si no aparece, busca en correo no deseado.`}
          onSubmit={enviar(() => ir('entrar'))}
        >
          <Boton type="submit" ancho>
            Volver a iniciar sesión
          </Boton>
        </Formulario>
      );
      break;
  }

  return <MarcoAcceso grande={vista === 'portada'}>{contenido}</MarcoAcceso>;
}

function Formulario({ titulo, texto, onSubmit, children }: { titulo: string; texto?: string; onSubmit(e: FormEvent): void; children: ReactNode }) {
  return (
    <form onSubmit={onSubmit} noValidate className="flex w-full max-w-md flex-col gap-4 rounded-tarjeta border border-borde bg-superficie p-6 shadow-sm">
      <div>
        <h1 className="text-xl font-semibold">{titulo}</h1>
        {texto && <p className="mt-1.5 text-sm text-texto-2">{texto}</p>}
      </div>
      {children}
    </form>
  );
}
