// The review of a queued capture the service did not take. It cannot be dismissed: the member
// keeps the cloud's record, replaces it by the capture, uploads the capture as it is, or
// modifies it and queues it again. Whatever the choice, the queue's replay then goes on.
import { useQueryClient } from '@tanstack/react-query';
import * as Dialog from '@radix-ui/react-dialog';
import { AlertTriangle } from 'lucide-react';
import { useState } from 'react';
import { toast } from 'sonner';
import { claves, recargasDeCliente } from '../common/datos/claves';
import { llamar } from '../common/datos/llamar';
import { nucleo } from '../common/nucleo';
import { Boton } from '../common/ui/Boton';
import { Girador } from '../common/ui/Girador';
import { marcarCaptura, quitarCaptura, useCola } from '../offline/cola';
import { textoDeError } from '../offline/conexion';
import { aplicarCaptura, descartarCaptura } from '../offline/nube';
import { reglasCola, type CapturaPendiente } from '../offline/reglas';
import { motorDe, useEstadoDelMotor } from '../offline/subida';
import { tienePermiso } from '../session/membresias';
import { useSesion } from '../session/sesion';
import type { Membresia } from '../session/tipos';

// Mounted once beside the queue's banner: opens the dialog on the entry the replay stopped at.
export function RevisionDeChoques() {
  const { actual } = useSesion();
  const empresa = actual?.empresa.id;
  const usuario = actual?.usuario;
  const cola = useCola(empresa, usuario);
  const { revisar } = useEstadoDelMotor(empresa, usuario);
  const entrada = revisar ? cola.find((e) => e.id === revisar && e.choque) : undefined;
  if (!actual || !entrada) return null;
  return <DialogoChoque key={entrada.id} miembro={actual} entrada={entrada} enCola={cola.length} alTerminar={() => motorDe(actual.empresa.id, actual.usuario)?.terminarRevision()} />;
}

function hora(instante: string | null | undefined, zona: string): string {
  if (!instante) return '';
  const d = new Date(instante);
  if (Number.isNaN(d.getTime())) return instante;
  return new Intl.DateTimeFormat('es-MX', { timeZone: zona, day: 'numeric', month: 'short', hour: 'numeric', minute: '2-digit' }).format(d);
}

interface Props {
  miembro: Membresia;
  entrada: CapturaPendiente;
  enCola: number;
  alTerminar(): void;
}

export function DialogoChoque({ miembro, entrada, enCola, alTerminar }: Props) {
  const empresa = miembro.empresa.id;
  const zona = miembro.empresa.zonaHoraria || 'America/Mexico_City';
  const cache = useQueryClient();
  const choque = entrada.choque!;
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [editando, setEditando] = useState(false);
  const [estado, setEstado] = useState(entrada.estado);
  const [texto, setTexto] = useState(String(entrada.monto));
  const puedeCorregir = tienePermiso(miembro, 'cobranza_corregir');
  const dinero = (v: number) => nucleo.formatoMoneda(v);

  async function paso(accion: () => Promise<void>, aviso: string) {
    if (enviando) return;
    setEnviando(true);
    setError(null);
    try {
      await accion();
      for (const k of [...recargasDeCliente(empresa, entrada.clienteId), claves.dashboard(empresa), claves.historiales(empresa)])
        void cache.invalidateQueries({ queryKey: k });
      toast.success(aviso);
      alTerminar();
    } catch (e) {
      setError(textoDeError(e) || 'No se pudo completar. Revisa tu conexión.');
    } finally {
      setEnviando(false);
    }
  }

  const dejar = () =>
    paso(async () => {
      await descartarCaptura(empresa, entrada, 'Dejar lo que ya está');
      quitarCaptura(empresa, entrada.usuario, entrada.id);
    }, 'Se dejó lo que ya estaba.');

  const subirAsi = () =>
    paso(async () => {
      const r = await aplicarCaptura(empresa, entrada, true);
      const otro = reglasCola.choqueDeResultado(r);
      if (otro) {
        marcarCaptura(empresa, entrada.usuario, entrada.id, { choque: otro });
        throw new Error(otro.mensaje || 'Sigue chocando con lo que hay en la nube.');
      }
      quitarCaptura(empresa, entrada.usuario, entrada.id);
    }, 'Se subió tu captura.');

  const cambiarPorLoMio = () =>
    paso(async () => {
      const existente = choque.existente!;
      const base = { p_empresa: empresa, p_pago: existente.id, p_accion: 'corregir', p_estado: entrada.estado, p_monto: entrada.estado === 'Pago' ? entrada.monto : 0 };
      const prep = (await llamar('historial_preparar', base)) as { editable?: boolean; motivo_bloqueo?: string | null; revision: string };
      if (!prep.editable) throw new Error(prep.motivo_bloqueo || 'Ese registro no se puede corregir.');
      await llamar('historial_guardar', {
        ...base,
        p_solicitud: crypto.randomUUID(),
        p_confirmar_menor: true,
        p_revision: prep.revision,
        p_motivo: nucleo.motivoCorreccionCaptura(entrada.usuario, hora(entrada.capturadoEn, zona)),
      });
      await descartarCaptura(empresa, entrada, 'Cambiado por lo capturado sin conexión (corrección del registro)');
      quitarCaptura(empresa, entrada.usuario, entrada.id);
    }, 'Se cambió por lo que capturaste.');

  function guardarModificada() {
    const invalido = estado === 'Pago' ? nucleo.montoModificadoValido(texto) : null;
    if (invalido) {
      setError(invalido);
      return;
    }
    const nueva = nucleo.capturaModificada(
      entrada as unknown as Parameters<typeof nucleo.capturaModificada>[0],
      crypto.randomUUID(),
      estado,
      estado === 'Pago' ? Number(texto.trim()) : 0,
    );
    const { id: _anterior, ...cambios } = nueva as unknown as CapturaPendiente;
    // The entry keeps its place in the queue under its new identifier.
    marcarCaptura(empresa, entrada.usuario, entrada.id, { ...cambios, id: nueva.id, choque: undefined });
    alTerminar();
  }

  const ex = choque.existente;
  const cli = choque.cliente;
  const ladoMio = `${entrada.estado}${entrada.estado === 'Pago' ? ` · ${dinero(entrada.monto)}` : ''}`;
  return (
    <Dialog.Root open>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-40 bg-black/50" />
        <Dialog.Content
          onEscapeKeyDown={(e) => e.preventDefault()}
          onPointerDownOutside={(e) => e.preventDefault()}
          onInteractOutside={(e) => e.preventDefault()}
          className="fixed left-1/2 top-1/2 z-50 max-h-[90vh] w-[calc(100vw-2rem)] max-w-xl -translate-x-1/2 -translate-y-1/2 overflow-y-auto rounded-tarjeta border border-borde bg-superficie p-5 shadow-xl"
        >
          <Dialog.Title className="flex items-center gap-2 text-lg font-semibold">
            <AlertTriangle className="size-5 text-aviso" aria-hidden /> Revisa esta captura sin conexión
          </Dialog.Title>
          <Dialog.Description className="mt-1 text-sm text-texto-2">
            {entrada.clienteNombre}
            {enCola > 1 ? ` · quedan ${enCola} por revisar o subir` : ''}
          </Dialog.Description>
          <p className="mt-3 text-sm">{nucleo.explicacionChoque(choque.motivo, choque.mensaje ?? null)}</p>
          <div className="mt-3 grid gap-2 sm:grid-cols-2">
            <section className="rounded-control border border-borde bg-fondo p-3 text-sm" aria-label="Lo que ya está en la nube">
              <h3 className="mb-1 font-semibold">Lo que ya está en la nube</h3>
              {ex ? (
                <>
                  <p>
                    {ex.estado}
                    {ex.estado.startsWith('Pago') ? ` · ${dinero(ex.monto)}` : ''}
                  </p>
                  <p className="text-texto-2">
                    Por {ex.capturado_por ?? '—'} · {hora(ex.capturado_en, zona)}
                  </p>
                </>
              ) : (
                <p>Sin registro ese día.</p>
              )}
              {cli && (
                <p className="mt-1 text-texto-2">
                  Saldo hoy: {dinero(Number(cli.saldo))} · {cli.estado}
                </p>
              )}
            </section>
            <section className="rounded-control border border-borde bg-fondo p-3 text-sm" aria-label="Lo que capturaste sin internet">
              <h3 className="mb-1 font-semibold">Lo que capturaste sin internet</h3>
              <p>{ladoMio}</p>
              <p className="text-texto-2">
                Por {entrada.usuario} · {hora(entrada.capturadoEn, zona)}
              </p>
              <p className="text-texto-2">
                Cobro del {nucleo.fechaCorta(entrada.fecha)} · veías saldo {dinero(entrada.saldoVisto)}
              </p>
            </section>
          </div>

          {editando ? (
            <div className="mt-4 flex flex-col gap-3">
              <div className="flex gap-2" role="group" aria-label="Tipo">
                {(['Pago', 'Falta'] as const).map((t) => (
                  <Boton key={t} variante={estado === t ? 'principal' : 'secundario'} aria-pressed={estado === t} onClick={() => setEstado(t)}>
                    {t}
                  </Boton>
                ))}
              </div>
              {estado === 'Pago' && (
                <label className="flex flex-col gap-1 text-sm">
                  <span className="font-medium">Monto</span>
                  <input
                    inputMode="numeric"
                    autoFocus
                    value={texto}
                    onChange={(e) => setTexto(e.target.value)}
                    className="cifras h-10 rounded-control border border-borde bg-fondo px-3 outline-none focus:border-acento"
                  />
                </label>
              )}
              <div className="flex justify-end gap-2">
                <Boton
                  variante="fantasma"
                  onClick={() => {
                    setEditando(false);
                    setError(null);
                  }}
                >
                  Cancelar
                </Boton>
                <Boton onClick={guardarModificada}>Guardar y volver a subir</Boton>
              </div>
            </div>
          ) : (
            <div className="mt-4 flex flex-col gap-2">
              <Boton variante="secundario" ancho disabled={enviando} onClick={dejar}>
                Dejar lo que ya está (descartar lo mío)
              </Boton>
              {choque.motivo === 'ya_hay' && ex && (
                <Boton variante="secundario" ancho disabled={enviando || !puedeCorregir} onClick={cambiarPorLoMio}>
                  {puedeCorregir ? 'Cambiar por lo mío' : 'Cambiar por lo mío (pide permiso de corregir al administrador)'}
                </Boton>
              )}
              {choque.motivo === 'cambio' && (
                <Boton variante="secundario" ancho disabled={enviando} onClick={subirAsi}>
                  Subir lo mío así
                </Boton>
              )}
              <Boton
                variante="secundario"
                ancho
                disabled={enviando}
                onClick={() => {
                  setEditando(true);
                  setError(null);
                }}
              >
                Modificar lo mío
              </Boton>
            </div>
          )}
          {enviando && (
            <p className="mt-3 flex items-center gap-2 text-sm text-texto-2">
              <Girador /> Guardando…
            </p>
          )}
          {error && (
            <p role="alert" className="mt-3 text-sm text-peligro">
              {error}
            </p>
          )}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
