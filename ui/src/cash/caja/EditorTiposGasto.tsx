// The business's expense types: chips with their remove buttons, a field to add one, and the
// save of the whole list. Hosted by the administration screen's "Caja" tab (Caja / Finanzas
// links to it for administrators).
import { Plus, Save, X } from 'lucide-react';
import { useEffect, useId, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { toast } from 'sonner';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Girador } from '../../common/ui/Girador';
import { llamar } from '../../common/datos/llamar';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { clavesCaja, useTiposGasto } from '../api/consultas';
import { reglasCaja } from '../reglas';

export function EditorTiposGasto({ empresa }: { empresa: string }) {
  const guardados = useTiposGasto(empresa);
  const cache = useQueryClient();
  const op = useEjecutorOperacion();
  const [tipos, setTipos] = useState<string[] | null>(null);
  const [nuevo, setNuevo] = useState('');
  const [aviso, setAviso] = useState<string | null>(null);
  const idNuevo = useId();
  const idTitulo = useId();
  // The local list starts from the stored one and is replaced by what the service saved.
  useEffect(() => {
    if (guardados.data && tipos === null) setTipos(guardados.data);
  }, [guardados.data, tipos]);
  const lista = tipos ?? [];
  const cambiado = tipos !== null && JSON.stringify(tipos) !== JSON.stringify(guardados.data ?? []);

  function agregar() {
    const r = reglasCaja.agregarTipoGasto(lista, nuevo);
    setAviso(r.error);
    if (r.error) return;
    setTipos(r.tipos);
    setNuevo('');
  }

  async function guardar() {
    setAviso(null);
    const r = await op.ejecutar(() => llamar('caja_tipos_gasto_guardar', { p_empresa: empresa, p_tipos: lista }), {
      mensaje: 'No se pudieron guardar los tipos de gasto.',
    });
    if (r === undefined) return;
    const guardada = Array.isArray(r) ? (r as string[]) : lista;
    cache.setQueryData(clavesCaja.tiposGasto(empresa), guardada);
    setTipos(guardada);
    toast.success('Tipos de gasto guardados.');
  }

  return (
    <section aria-labelledby={idTitulo} className="flex flex-col gap-4 rounded-tarjeta border border-borde bg-superficie p-5 shadow-sm">
      <div>
        <h2 id={idTitulo} className="text-base font-semibold">
          Tipos de gasto
        </h2>
        <p className="mt-1 text-sm text-texto-2">
          Los que se eligen al registrar un gasto de caja (Caja / Finanzas o Cerrar turno). Para que un cajero registre gastos o cancele
          créditos, dale esos permisos en <strong className="font-medium text-texto">Usuarios</strong>.
        </p>
      </div>
      {guardados.isPending ? (
        <Girador etiqueta="Cargando tipos de gasto" className="size-5 text-acento" />
      ) : guardados.isError ? (
        <Alerta texto={guardados.error.message} />
      ) : (
        <>
          <ul className="flex flex-wrap gap-2" aria-label="Tipos de gasto">
            {lista.length === 0 && <li className="text-sm text-texto-2">Todavía no hay tipos de gasto.</li>}
            {lista.map((t) => (
              <li key={t} className="inline-flex items-center gap-1 rounded-full border border-borde bg-superficie-2 py-1 pl-3 pr-1 text-sm">
                {t}
                <button
                  type="button"
                  aria-label={`Quitar ${t}`}
                  disabled={op.bloqueado}
                  onClick={() => setTipos(lista.filter((x) => x !== t))}
                  className="inline-flex size-6 items-center justify-center rounded-full text-texto-2 hover:bg-superficie hover:text-peligro disabled:opacity-50"
                >
                  <X className="size-3.5" aria-hidden />
                </button>
              </li>
            ))}
          </ul>
          <div className="flex flex-wrap items-end gap-2">
            <div className="flex min-w-48 flex-1 flex-col gap-1.5">
              <label htmlFor={idNuevo} className="sr-only">
                Nuevo tipo de gasto
              </label>
              <input
                id={idNuevo}
                value={nuevo}
                maxLength={40}
                disabled={op.bloqueado}
                placeholder="Nuevo tipo (ej. Renta)"
                onChange={(e) => setNuevo(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') {
                    e.preventDefault();
                    agregar();
                  }
                }}
                className="h-10 rounded-control border border-borde bg-superficie px-3 text-sm focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25 disabled:opacity-60"
              />
            </div>
            <Boton variante="secundario" icono={<Plus className="size-4" aria-hidden />} disabled={op.bloqueado} onClick={agregar}>
              Agregar
            </Boton>
          </div>
          <Alerta texto={aviso ?? op.error} />
          <div>
            <Boton icono={<Save className="size-4" aria-hidden />} ocupado={op.enviando} disabled={!cambiado && !op.incierto} onClick={() => void guardar()}>
              Guardar tipos de gasto
            </Boton>
          </div>
        </>
      )}
    </section>
  );
}
