import { useQueryClient } from '@tanstack/react-query';
import { Pencil, Plus, Trash2 } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { toast } from 'sonner';
import { claves } from '../../common/datos/claves';
import { Paginador } from '../../common/Paginador';
import { paginar } from '../../common/paginar';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { borrarClasificacion, guardarClasificacion, type Clasificacion } from '../api';
import { clavesAdmin, textoDeError, useClasificacionesAdmin, useEmpresaActual } from '../datos';
import { Cargando, TarjetaAdmin } from '../piezas';

const entrada =
  'h-10 min-w-0 flex-1 rounded-control border border-borde bg-superficie px-3 text-sm focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25 disabled:opacity-60';

export const preguntaBorrar = (k: Clasificacion) =>
  k.clientes > 0
    ? `¿Eliminar "${k.nombre}"? Sus ${k.clientes} cliente(s) quedarán sin clasificación (General).`
    : `¿Eliminar la clasificación "${k.nombre}"?`;

export function PestanaClasificaciones({ confirmar = (t: string) => window.confirm(t) }: { confirmar?: (texto: string) => boolean }) {
  const empresa = useEmpresaActual();
  const cache = useQueryClient();
  const { data: lista, isLoading, error: errorCarga } = useClasificacionesAdmin();
  const [nueva, setNueva] = useState('');
  const [ocupado, setOcupado] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [editando, setEditando] = useState<{ id: number; nombre: string } | null>(null);
  const [pagina, setPagina] = useState(1);

  // This list, every cached list of classifications and every cached client list.
  const recargar = async () => {
    await cache.invalidateQueries({ queryKey: clavesAdmin.clasificaciones(empresa) });
    await cache.invalidateQueries({ queryKey: claves.clasificaciones(empresa) });
    await cache.invalidateQueries({ queryKey: claves.clientes(empresa) });
  };
  const operar = async (accion: () => Promise<unknown>, exito: string) => {
    setOcupado(true);
    setError(null);
    try {
      await accion();
      await recargar();
      toast.success(exito);
      return true;
    } catch (e) {
      setError(textoDeError(e, 'No se pudo completar.'));
      await recargar();
      return false;
    } finally {
      setOcupado(false);
    }
  };

  const agregar = async (e: FormEvent) => {
    e.preventDefault();
    const nombre = nueva.trim();
    if (!nombre) return;
    if (await operar(() => guardarClasificacion(empresa, null, nueva), `Clasificación "${nombre}" agregada.`)) setNueva('');
  };
  const guardarEdicion = async () => {
    if (!editando) return;
    if (await operar(() => guardarClasificacion(empresa, editando.id, editando.nombre), 'Clasificación actualizada.')) setEditando(null);
  };
  const borrar = async (k: Clasificacion) => {
    if (!confirmar(preguntaBorrar(k))) return;
    await operar(() => borrarClasificacion(empresa, k.id), 'Clasificación eliminada.');
  };
  const borrarTodas = async () => {
    if (!lista?.length || !confirmar(`¿Eliminar todas las ${lista.length} clasificaciones? Todos los clientes quedarán en General.`)) return;
    const todas = [...lista];
    await operar(async () => {
      // In list order; the first failure stops the rest, and what was deleted stays deleted.
      for (const k of todas) await borrarClasificacion(empresa, k.id);
    }, 'Se eliminaron todas las clasificaciones.');
  };

  const pag = paginar(lista ?? [], pagina);
  return (
    <TarjetaAdmin titulo="Clasificaciones de clientes" descripcion='Agrupa a tus clientes (por ejemplo un mercado o una tienda). Sin clasificación cuentan como "General".'>
      <form onSubmit={agregar} className="flex gap-2">
        <input
          aria-label="Nueva clasificación"
          placeholder="Nueva clasificación (ej. Mercado, Tienda)"
          maxLength={60}
          value={nueva}
          disabled={ocupado}
          onChange={(e) => setNueva(e.target.value)}
          className={entrada}
        />
        <Boton type="submit" icono={<Plus className="size-4" aria-hidden />} disabled={ocupado || !nueva.trim()}>
          Agregar
        </Boton>
      </form>
      <div className="mt-3">
        <Alerta texto={error} />
      </div>
      {isLoading && <Cargando texto="Cargando clasificaciones…" />}
      {errorCarga && <Alerta texto={textoDeError(errorCarga, 'No se pudieron cargar las clasificaciones.')} />}
      {lista && lista.length === 0 && <p className="mt-4 text-sm text-texto-2">Todavía no hay clasificaciones.</p>}
      {lista && lista.length > 0 && (
        <>
          <div className="mt-4 flex items-center justify-between gap-2">
            <p className="text-sm">
              <strong>{lista.length}</strong> clasificación(es)
            </p>
            <Boton variante="fantasma" className="text-peligro" disabled={ocupado} onClick={() => void borrarTodas()}>
              Eliminar todas
            </Boton>
          </div>
          <ul className="mt-2 divide-y divide-borde rounded-control border border-borde">
            {pag.items.map((k) => (
              <li key={k.id} className="flex flex-wrap items-center gap-2 px-3 py-2">
                {editando?.id === k.id ? (
                  <>
                    <input
                      aria-label="Nuevo nombre"
                      maxLength={60}
                      autoFocus
                      value={editando.nombre}
                      disabled={ocupado}
                      onChange={(e) => setEditando({ id: k.id, nombre: e.target.value })}
                      onKeyDown={(e) => {
                        if (e.key === 'Enter') void guardarEdicion();
                        if (e.key === 'Escape') setEditando(null);
                      }}
                      className={entrada}
                    />
                    <Boton ocupado={ocupado} disabled={!editando.nombre.trim()} onClick={() => void guardarEdicion()}>
                      Guardar
                    </Boton>
                    <Boton variante="secundario" disabled={ocupado} onClick={() => setEditando(null)}>
                      Cancelar
                    </Boton>
                  </>
                ) : (
                  <>
                    <div className="min-w-0 flex-1">
                      <p className="truncate font-medium">{k.nombre}</p>
                      <p className="text-xs text-texto-2">{k.clientes > 0 ? `${k.clientes} cliente(s)` : 'Sin clientes'}</p>
                    </div>
                    <button
                      type="button"
                      aria-label={`Editar ${k.nombre}`}
                      title="Editar nombre"
                      disabled={ocupado}
                      onClick={() => setEditando({ id: k.id, nombre: k.nombre })}
                      className="inline-flex size-9 items-center justify-center rounded-control text-texto-2 hover:bg-superficie-2 disabled:opacity-40"
                    >
                      <Pencil className="size-4" aria-hidden />
                    </button>
                    <button
                      type="button"
                      aria-label={`Eliminar ${k.nombre}`}
                      title="Eliminar"
                      disabled={ocupado}
                      onClick={() => void borrar(k)}
                      className="inline-flex size-9 items-center justify-center rounded-control text-texto-2 hover:bg-peligro-suave hover:text-peligro disabled:opacity-40"
                    >
                      <Trash2 className="size-4" aria-hidden />
                    </button>
                  </>
                )}
              </li>
            ))}
          </ul>
          <Paginador pagina={pag} alCambiar={setPagina} />
        </>
      )}
    </TarjetaAdmin>
  );
}
