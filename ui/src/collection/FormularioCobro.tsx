// The form inside the payment dialog: the plan's summary, the amount (or the miss notice), the
// payment form, the below-minimum acceptance and the submit button for the dialog's state.
import { useState } from 'react';
import { nucleo, type PlanCobro } from '../common/nucleo';
import { Alerta } from '../common/ui/Alerta';
import { Boton } from '../common/ui/Boton';
import type { TipoCobro } from './PanelCobro';

export interface DatosCobro {
  monto: number;
  formaPago: string | null;
  confirmarMenor: boolean;
}

interface Props {
  plan: PlanCobro;
  tipo: TipoCobro;
  formasPago: string[];
  enviando: boolean;
  incierto: boolean;
  error: string | null;
  sinConexion: boolean;
  guardar(datos: DatosCobro): void;
  actualizar?: () => void;
  alCerrar(): void;
  alGuardarEnEquipo?: () => void;
}

export function FormularioCobro({ plan, tipo, formasPago, enviando, incierto, error, sinConexion, guardar, actualizar, alCerrar, alGuardarEnEquipo }: Props) {
  const pago = tipo === 'Pago';
  const [texto, setTexto] = useState(() => String(plan.sugerido));
  const [forma, setForma] = useState<string | null>(formasPago.length === 1 ? formasPago[0] : null);
  const [acepto, setAcepto] = useState(false);
  const bloqueado = enviando || incierto;

  const invalido = pago ? nucleo.montoCobroValido(texto, plan.total) : null;
  const monto = pago && !invalido ? Number(texto.trim()) : 0;
  const pideMenor = pago && !invalido && nucleo.requiereConfirmarMenor(monto, plan.pago_minimo, plan.total);
  const faltaForma = pago && formasPago.length > 1 && !forma;
  const resumen = nucleo.resumenCobro(plan, tipo, texto);
  const cargos = plan.interes > 0 || plan.mora > 0;
  const listo = !enviando && !invalido && !faltaForma && (!pideMenor || acepto);

  function enviar(e: React.FormEvent) {
    e.preventDefault();
    if (!listo && !incierto) return;
    if (enviando) return;
    guardar({ monto, formaPago: pago ? forma : null, confirmarMenor: pideMenor ? acepto : false });
  }

  const etiquetaEnviar = incierto
    ? 'Reintentar el mismo cobro'
    : sinConexion
      ? pago
        ? 'Guardar pago sin conexión'
        : 'Guardar falta sin conexión'
      : pago
        ? 'Confirmar pago'
        : 'Confirmar falta';

  return (
    <form onSubmit={enviar} className="flex flex-col gap-3" noValidate>
      <p className="text-sm text-texto-2">
        Cobro: <span className="font-medium text-texto">{nucleo.fechaCorta(plan.fecha)}</span> · {pago ? 'Recibido:' : 'Registro:'}{' '}
        <span className="font-medium text-texto">{nucleo.fechaCorta(plan.fecha_recepcion)}</span>
      </p>
      {plan.estado_credito === 'Buro' && (
        <p className="rounded-control bg-peligro-suave px-3 py-2 text-sm text-peligro">
          Cliente en buró: seguirá en buró mientras quede deuda; si liquida el total saldrá de la lista de buró.
        </p>
      )}
      <dl className="rounded-control border border-borde bg-fondo px-3 py-2 text-sm" data-testid="resumen-cobro">
        {resumen.lineas.map((l) => (
          <div key={l.etiqueta} className={`flex justify-between gap-3 py-0.5 ${l.resultado ? 'mt-1 border-t border-borde pt-1.5 font-semibold' : ''}`}>
            <dt className={l.resultado ? '' : 'text-texto-2'}>{l.etiqueta}</dt>
            <dd className={`cifras ${l.cargo ? 'text-aviso' : ''}`}>
              {l.cargo ? '+' : ''}
              {l.importe}
            </dd>
          </div>
        ))}
        {resumen.notaIntereses && <p className="mt-1 text-xs text-texto-2">{resumen.notaIntereses}</p>}
      </dl>

      {pago ? (
        <>
          <div>
            <div className="mb-1 flex items-baseline justify-between gap-2 text-sm">
              <label htmlFor="monto-cobro" className="font-medium">
                Monto recibido ($)
              </label>
              {plan.pago_minimo > 0 && <span className="text-texto-2">Mínimo: {nucleo.formatoMoneda(plan.pago_minimo)}</span>}
            </div>
            <input
              id="monto-cobro"
              inputMode="decimal"
              autoFocus
              autoComplete="off"
              disabled={bloqueado}
              value={texto}
              onFocus={(e) => e.currentTarget.select()}
              onChange={(e) => {
                setTexto(e.target.value);
                setAcepto(false);
              }}
              aria-invalid={invalido ? true : undefined}
              aria-describedby={invalido ? 'monto-cobro-error' : undefined}
              className="cifras h-12 w-full rounded-control border border-borde bg-fondo px-3 text-xl outline-none focus:border-acento focus:ring-2 focus:ring-acento/30 disabled:opacity-60"
            />
            {invalido && (
              <p id="monto-cobro-error" className="mt-1 text-sm text-peligro">
                {invalido}
              </p>
            )}
          </div>
          {formasPago.length > 1 && (
            <fieldset disabled={bloqueado}>
              <legend className="mb-1 text-sm font-medium">¿Cómo pagó?</legend>
              <div className="flex flex-wrap gap-2">
                {formasPago.map((f) => (
                  <button
                    key={f}
                    type="button"
                    aria-pressed={forma === f}
                    onClick={() => setForma(f)}
                    className={`h-9 rounded-control border px-3 text-sm ${forma === f ? 'border-acento bg-acento text-sobre-acento' : 'border-borde bg-superficie hover:bg-superficie-2'}`}
                  >
                    {f}
                  </button>
                ))}
              </div>
              {!forma && <p className="mt-1 text-sm text-aviso">Elige la forma de pago.</p>}
            </fieldset>
          )}
          {pideMenor && (
            <label className="flex items-start gap-2 text-sm">
              <input type="checkbox" className="mt-0.5 size-4" checked={acepto} disabled={bloqueado} onChange={(e) => setAcepto(e.target.checked)} />
              <span>Acepto registrar un pago menor al mínimo ({nucleo.formatoMoneda(plan.pago_minimo)}). Quedará señalado.</span>
            </label>
          )}
        </>
      ) : (
        <p className="text-sm">Se registrará Falta sin abono{cargos ? ', con los cargos mostrados arriba.' : '.'}</p>
      )}

      <Alerta texto={error} />
      {incierto && (
        <p className="text-sm text-aviso">
          La respuesta no llegó. Reintenta el mismo cobro para comprobarlo sin duplicarlo, o guárdalo en este equipo para subirlo después.
        </p>
      )}

      <div className="flex flex-wrap justify-end gap-2 pt-1">
        {error && !incierto && actualizar && (
          <Boton variante="secundario" onClick={actualizar} disabled={enviando}>
            Actualizar resumen
          </Boton>
        )}
        {incierto && alGuardarEnEquipo && (
          <Boton variante="secundario" onClick={alGuardarEnEquipo} disabled={enviando}>
            Guardar en este equipo
          </Boton>
        )}
        <Boton variante="fantasma" onClick={alCerrar} disabled={enviando}>
          Cancelar
        </Boton>
        <Boton type="submit" autoFocus={!pago} variante={pago ? 'principal' : 'peligro'} ocupado={enviando} disabled={incierto ? enviando : !listo}>
          {etiquetaEnviar}
        </Boton>
      </div>
    </form>
  );
}
