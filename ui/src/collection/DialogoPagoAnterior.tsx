// Records money received on an earlier collection date that nobody captured. Needs the
// connection (never queued): each change of date or amount asks the service for a new plan.
import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useRef, useState } from 'react';
import { toast } from 'sonner';
import { claves, recargasDeCliente } from '../common/datos/claves';
import { llamar, partesDelError } from '../common/datos/llamar';
import { hoyDeEmpresa } from '../common/fechas';
import { nucleo } from '../common/nucleo';
import { Alerta } from '../common/ui/Alerta';
import { Boton } from '../common/ui/Boton';
import { Dialogo } from '../common/ui/Dialogo';
import { Girador } from '../common/ui/Girador';
import type { Expediente } from '../clients/api/tipos';
import { useEnLinea } from '../offline/conexion';
import type { Membresia } from '../session/tipos';
import { formasDePago } from './DialogoCobro';

interface Props {
  miembro: Membresia;
  expediente: Expediente;
  fecha: string;
  alCerrar(): void;
}

interface PlanAnterior {
  revision: unknown;
  bajo_minimo_nuevo?: boolean;
  deuda_en_fecha?: number;
  interes_nuevo?: number;
  saldo_nuevo?: number;
  posteriores_recalculados?: number;
}

interface SolicitudAnterior {
  solicitud: string;
  recepcion: string;
  monto: number;
  confirmarMenor: boolean;
  forma: string | null;
  revision: unknown;
}

export function DialogoPagoAnterior({ miembro, expediente, fecha, alCerrar }: Props) {
  const empresa = miembro.empresa;
  const cliente = expediente.cliente;
  const cache = useQueryClient();
  const conectado = useEnLinea();
  const formas = formasDePago(miembro);
  const hoy = hoyDeEmpresa(empresa);
  const rango = nucleo.rangoRecepcionAnterior(cliente.fechaInicioCredito, hoy);
  const [recepcion, setRecepcion] = useState(fecha);
  const [texto, setTexto] = useState(String(cliente.pagoMinimo > 0 ? cliente.pagoMinimo : empresa.pagoSugerido));
  const [forma, setForma] = useState(formas.length === 1 ? formas[0] : '');
  const [aceptoMenor, setAceptoMenor] = useState(false);
  const [confirmo, setConfirmo] = useState(false);
  const [plan, setPlan] = useState<PlanAnterior | null>(null);
  const [preparando, setPreparando] = useState(false);
  const [errorPlan, setErrorPlan] = useState<string | null>(null);
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [incierto, setIncierto] = useState(false);
  const pedido = useRef<SolicitudAnterior | null>(null);

  const errorMonto = nucleo.montoPagoAnteriorValido(texto);
  const errorFecha = nucleo.recepcionAnteriorInvalida(recepcion, cliente.fechaInicioCredito, hoy);
  const monto = errorMonto ? 0 : Number(texto.trim());

  useEffect(() => {
    setPlan(null);
    setErrorPlan(null);
    if (errorMonto || errorFecha || !conectado || incierto) return;
    let vigente = true;
    setPreparando(true);
    llamar('cobranza_atrasada_preparar', { p_empresa: empresa.id, p_cliente: cliente.id, p_fecha: fecha, p_recepcion: recepcion, p_monto: monto })
      .then(
        (r) => vigente && setPlan(r as PlanAnterior),
        (e) => {
          if (!vigente) return;
          const p = partesDelError(e);
          setErrorPlan(nucleo.mensajeErrorPagoAnterior(p.code, p.message, true));
        },
      )
      .finally(() => vigente && setPreparando(false));
    return () => {
      vigente = false;
    };
    // Prepared again on every change of date or amount, never on its own.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [recepcion, texto, conectado]);

  const listo =
    !!plan && !preparando && !errorPlan && !errorMonto && !errorFecha && !!forma && confirmo && (!plan.bajo_minimo_nuevo || aceptoMenor) && !enviando;

  async function registrar(e: React.FormEvent) {
    e.preventDefault();
    if (enviando || (!listo && !incierto) || !plan) return;
    const s = (pedido.current ??= {
      solicitud: crypto.randomUUID(),
      recepcion,
      monto,
      confirmarMenor: !!plan.bajo_minimo_nuevo && aceptoMenor,
      forma: forma || null,
      revision: plan.revision,
    });
    setEnviando(true);
    setError(null);
    try {
      const r = (await llamar('cobranza_atrasada_registrar', {
        p_solicitud: s.solicitud,
        p_empresa: empresa.id,
        p_cliente: cliente.id,
        p_fecha: fecha,
        p_recepcion: s.recepcion,
        p_monto: s.monto,
        p_confirmar_menor: s.confirmarMenor,
        p_forma_pago: s.forma,
        p_revision: s.revision as string,
      })) as { saldo_actual: number };
      pedido.current = null;
      toast.success(`Pago del ${fecha} registrado · Saldo ${nucleo.formatoMoneda(r.saldo_actual)}`);
      const vistas = [...recargasDeCliente(empresa.id, cliente.id), claves.historiales(empresa.id), claves.dashboard(empresa.id), claves.finanzas(empresa.id), claves.turno(empresa.id)];
      for (const k of vistas) void cache.invalidateQueries({ queryKey: k });
      alCerrar();
    } catch (err) {
      const p = partesDelError(err);
      setError(nucleo.mensajeErrorPagoAnterior(p.code, p.message, false));
      if (nucleo.cobroIncierto(p.message)) setIncierto(true);
      else {
        pedido.current = null;
        setIncierto(false);
      }
    } finally {
      setEnviando(false);
    }
  }

  const bloqueado = enviando || incierto;
  const dinero = (v: number | undefined) => nucleo.formatoMoneda(v ?? 0);
  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo="Registrar pago anterior" descripcion={`${cliente.nombre} · Cobro del ${fecha}`} bloqueado={enviando}>
      <form className="flex flex-col gap-3" onSubmit={registrar} noValidate>
        <p className="text-sm text-texto-2">
          Para dinero recibido antes y que faltaba capturar. Quedará en su fecha real y se sumará al turno abierto hasta que hagas el corte.
        </p>
        <label className="flex flex-col gap-1 text-sm">
          <span className="font-medium">Fecha en que recibiste el dinero</span>
          <input
            type="date"
            value={recepcion}
            min={rango.desde ?? undefined}
            max={rango.hasta}
            disabled={bloqueado}
            onChange={(e) => {
              setRecepcion(e.target.value);
              setConfirmo(false);
            }}
            className="h-10 rounded-control border border-borde bg-fondo px-3 outline-none focus:border-acento"
          />
          {errorFecha && <span className="text-peligro">{errorFecha}</span>}
        </label>
        <label className="flex flex-col gap-1 text-sm">
          <span className="font-medium">Monto recibido ($)</span>
          <input
            inputMode="decimal"
            autoFocus
            value={texto}
            disabled={bloqueado}
            onChange={(e) => {
              setTexto(e.target.value);
              setAceptoMenor(false);
            }}
            className="cifras h-11 rounded-control border border-borde bg-fondo px-3 text-lg outline-none focus:border-acento"
          />
          {errorMonto && <span className="text-peligro">{errorMonto}</span>}
        </label>
        {formas.length > 1 && (
          <label className="flex flex-col gap-1 text-sm">
            <span className="font-medium">Forma de pago</span>
            <select value={forma} disabled={bloqueado} onChange={(e) => setForma(e.target.value)} className="h-10 rounded-control border border-borde bg-fondo px-2">
              <option value="">Elige cómo pagó</option>
              {formas.map((f) => (
                <option key={f} value={f}>
                  {f}
                </option>
              ))}
            </select>
          </label>
        )}
        {!conectado ? (
          <Alerta texto="Conéctate a internet para revisar y registrar pagos anteriores." />
        ) : preparando ? (
          <p className="flex items-center gap-2 text-sm text-texto-2">
            <Girador etiqueta="Revisando" /> Revisando saldo y cargos…
          </p>
        ) : errorPlan ? (
          <Alerta texto={errorPlan} />
        ) : plan && !errorMonto ? (
          <dl className="rounded-control border border-borde bg-fondo px-3 py-2 text-sm" data-testid="resumen-anterior">
            <Linea etiqueta="Deuda en esa fecha" valor={dinero(plan.deuda_en_fecha)} />
            <Linea etiqueta="Intereses de ese cobro" valor={dinero(plan.interes_nuevo)} />
            <Linea etiqueta="Saldo actual resultante" valor={dinero(plan.saldo_nuevo)} />
            {!!plan.posteriores_recalculados && (
              <p className="mt-1 text-xs text-texto-2">
                Se revisarán {plan.posteriores_recalculados} cobros posteriores para ajustar sus cargos y el saldo. Sus importes y fechas de recepción se conservan.
              </p>
            )}
          </dl>
        ) : null}
        {plan?.bajo_minimo_nuevo && (
          <label className="flex items-start gap-2 text-sm">
            <input type="checkbox" className="mt-0.5 size-4" checked={aceptoMenor} disabled={bloqueado} onChange={(e) => setAceptoMenor(e.target.checked)} />
            <span>Acepto registrar un pago menor al mínimo. Quedará señalado.</span>
          </label>
        )}
        <label className="flex items-start gap-2 text-sm">
          <input type="checkbox" className="mt-0.5 size-4" checked={confirmo} disabled={bloqueado} onChange={(e) => setConfirmo(e.target.checked)} />
          <span>Confirmo que recibí este dinero el {recepcion} y faltaba registrarlo.</span>
        </label>
        <Alerta texto={error} />
        {incierto && <p className="text-sm text-aviso">La respuesta no llegó. Reintenta el mismo pago para comprobarlo sin duplicarlo.</p>}
        <div className="flex justify-end gap-2">
          <Boton variante="fantasma" onClick={alCerrar} disabled={enviando}>
            Cancelar
          </Boton>
          <Boton type="submit" ocupado={enviando} disabled={incierto ? enviando : !listo}>
            {incierto ? 'Reintentar el mismo pago' : 'Confirmar pago anterior'}
          </Boton>
        </div>
      </form>
    </Dialogo>
  );
}

function Linea({ etiqueta, valor }: { etiqueta: string; valor: string }) {
  return (
    <div className="flex justify-between gap-3 py-0.5">
      <dt className="text-texto-2">{etiqueta}</dt>
      <dd className="cifras">{valor}</dd>
    </div>
  );
}
