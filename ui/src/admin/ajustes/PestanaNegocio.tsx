import { useQueryClient } from '@tanstack/react-query';
import { Cloud, CloudOff, RefreshCw } from 'lucide-react';
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { toast } from 'sonner';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Campo } from '../../common/ui/Campo';
import { versionInstalada } from '../../session/equipo';
import { useEnlaceLogo } from '../../common/logo';
import { useBusquedaDeActualizacion } from '../../common/actualizacion';
import type { Ajustes } from '../api';
import { textoDeError, useAjustes, useEmpresaActual, useGuardarAjustes } from '../datos';
import { Cargando, TarjetaAdmin } from '../piezas';
import { borrarLogo, subirLogo } from './logo';
import { useEnLinea } from './enLinea';

const limpio = (t: string) => (t.trim() ? t.trim() : null);

function Perfil({ ajustes }: { ajustes: Ajustes }) {
  const { guardar, guardando, error } = useGuardarAjustes();
  const [campos, setCampos] = useState(() => desde(ajustes));
  useEffect(() => setCampos(desde(ajustes)), [ajustes]);
  const enviar = async (e: FormEvent) => {
    e.preventDefault();
    await guardar(
      {
        negocio_nombre: limpio(campos.nombre),
        negocio_telefono: limpio(campos.telefono),
        negocio_direccion: limpio(campos.direccion),
        negocio_eslogan: limpio(campos.eslogan),
      },
      'Datos del negocio guardados.',
    );
  };
  const cambiar = (k: keyof typeof campos) => (e: { target: { value: string } }) => setCampos((c) => ({ ...c, [k]: e.target.value }));
  return (
    <TarjetaAdmin titulo="Perfil del negocio" descripcion="Sale en los tickets, los reportes y arriba en el menú.">
      <form onSubmit={enviar} className="grid gap-3 md:grid-cols-2">
        <Campo etiqueta="Nombre comercial" maxLength={150} placeholder={ajustes.nombre} value={campos.nombre} onChange={cambiar('nombre')} disabled={guardando} />
        <Campo etiqueta="Teléfono" maxLength={40} value={campos.telefono} onChange={cambiar('telefono')} disabled={guardando} inputMode="tel" />
        <Campo etiqueta="Dirección" maxLength={300} value={campos.direccion} onChange={cambiar('direccion')} disabled={guardando} className="md:col-span-2" />
        <Campo
          etiqueta="Eslogan del ticket"
          maxLength={200}
          placeholder="Ej.: ¡Gracias por su pago puntual!"
          value={campos.eslogan}
          onChange={cambiar('eslogan')}
          disabled={guardando}
          className="md:col-span-2"
        />
        <div className="flex flex-col gap-2 md:col-span-2">
          <Alerta texto={error} />
          <div>
            <Boton type="submit" ocupado={guardando}>
              Guardar datos
            </Boton>
          </div>
        </div>
      </form>
    </TarjetaAdmin>
  );
}

function desde(a: Ajustes) {
  return { nombre: a.negocio_nombre ?? '', telefono: a.negocio_telefono ?? '', direccion: a.negocio_direccion ?? '', eslogan: a.negocio_eslogan ?? '' };
}

function Logotipo({ ajustes }: { ajustes: Ajustes }) {
  const empresa = useEmpresaActual();
  const { guardar, guardando, error } = useGuardarAjustes();
  const [subiendo, setSubiendo] = useState(false);
  const [fallo, setFallo] = useState<string | null>(null);
  const archivo = useRef<HTMLInputElement>(null);
  const ruta = ajustes.negocio_logo_url;
  const { data: enlace, isLoading } = useEnlaceLogo(ruta);
  const ocupado = subiendo || guardando;

  const elegido = async (lista: FileList | null) => {
    const f = lista?.[0];
    if (archivo.current) archivo.current.value = '';
    if (!f) return;
    setFallo(null);
    setSubiendo(true);
    try {
      const nueva = await subirLogo(empresa, f);
      const guardado = await guardar({ negocio_logo_url: nueva }, 'Logo guardado.');
      // The object that lost is removed: the old one after a save, the new one after a failure.
      if (!guardado) await borrarLogo(nueva);
      else if (ruta) await borrarLogo(ruta);
    } catch (e) {
      setFallo(textoDeError(e, 'No se pudo subir el logo.'));
    } finally {
      setSubiendo(false);
    }
  };
  const quitar = async () => {
    if (!ruta) return;
    setFallo(null);
    if (await guardar({ negocio_logo_url: null }, 'Logo quitado.')) await borrarLogo(ruta);
  };
  return (
    <TarjetaAdmin titulo="Logotipo" descripcion="Mejor con fondo blanco o transparente.">
      <div className="flex flex-wrap items-center gap-4">
        <div className="flex size-20 items-center justify-center overflow-hidden rounded-control border border-borde bg-white text-xs text-neutral-500">
          {ruta ? enlace ? <img src={enlace} alt="Logo del negocio" className="size-full object-contain" /> : isLoading ? '…' : 'Sin logo' : 'Sin logo'}
        </div>
        <div className="flex flex-wrap gap-2">
          <input ref={archivo} type="file" accept="image/*" className="hidden" aria-label="Archivo del logo" onChange={(e) => void elegido(e.target.files)} />
          <Boton variante="secundario" ocupado={subiendo} disabled={ocupado} onClick={() => archivo.current?.click()}>
            {ruta ? 'Cambiar logo' : 'Subir logo'}
          </Boton>
          {ruta && (
            <Boton variante="fantasma" disabled={ocupado} onClick={() => void quitar()}>
              Quitar logo
            </Boton>
          )}
        </div>
      </div>
      <div className="mt-3">
        <Alerta texto={fallo ?? error} />
      </div>
    </TarjetaAdmin>
  );
}

function DatosEnLaNube() {
  const enLinea = useEnLinea();
  const cache = useQueryClient();
  const [actualizando, setActualizando] = useState(false);
  const actualizar = async () => {
    setActualizando(true);
    try {
      await cache.invalidateQueries();
      toast.success('Datos actualizados con el servidor.');
    } finally {
      setActualizando(false);
    }
  };
  return (
    <TarjetaAdmin titulo="Datos en la nube" descripcion="Todo lo que se hace aquí se guarda al instante; lo que registren los demás baja solo.">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <div className="flex items-center gap-3">
          {enLinea ? <Cloud className="size-6 text-exito" aria-hidden /> : <CloudOff className="size-6 text-peligro" aria-hidden />}
          <div>
            <p className="text-sm font-medium">{enLinea ? 'Conectado al servidor' : 'Sin conexión a internet'}</p>
            <p className="text-xs text-texto-2">{enLinea ? 'Sincronización automática activa.' : 'Revisa tu señal para guardar y recibir cambios.'}</p>
          </div>
        </div>
        <Boton variante="secundario" icono={<RefreshCw className="size-4" aria-hidden />} ocupado={actualizando} disabled={!enLinea} onClick={() => void actualizar()}>
          {actualizando ? 'Actualizando…' : 'Actualizar'}
        </Boton>
      </div>
    </TarjetaAdmin>
  );
}

function Aplicacion() {
  const { buscando, buscar } = useBusquedaDeActualizacion();
  return (
    <TarjetaAdmin titulo="Aplicación">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <div>
          <p className="text-sm font-semibold">Tandara Morvik</p>
          <p className="text-xs text-texto-2">{`Versión ${versionInstalada().version}`}</p>
        </div>
        <Boton variante="secundario" ocupado={buscando} onClick={buscar}>
          {buscando ? 'Buscando…' : 'Buscar actualización'}
        </Boton>
      </div>
    </TarjetaAdmin>
  );
}

export function PestanaNegocio() {
  const { data: ajustes, isLoading, error } = useAjustes();
  return (
    <div className="flex flex-col gap-4">
      {isLoading && <Cargando texto="Cargando ajustes…" />}
      {error && <Alerta texto={textoDeError(error, 'No se pudieron cargar los ajustes.')} />}
      {ajustes && (
        <>
          <TarjetaAdmin titulo="Código del negocio">
            <div className="flex flex-wrap items-center gap-3">
              <code className="rounded-control border border-borde bg-superficie-2 px-3 py-1.5 font-mono text-lg font-semibold">{ajustes.codigo}</code>
              <p className="text-sm text-texto-2">Tus cajeros lo usan al entrar junto con su usuario y contraseña.</p>
            </div>
          </TarjetaAdmin>
          <Perfil ajustes={ajustes} />
          <Logotipo ajustes={ajustes} />
        </>
      )}
      <DatosEnLaNube />
      <Aplicacion />
    </div>
  );
}
