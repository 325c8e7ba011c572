// "Detalle del movimiento": one payment or miss record as the service holds it and, for members
// who may correct it, the corrections that fit it, simulated by the service before saving.
import { useEffect, useMemo, useRef, useState } from 'react';
import { claves, recargasDeCliente } from '../../common/datos/claves';
import { llamar } from '../../common/datos/llamar';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { ZONA_POR_OMISION } from '../../common/fechas';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Campo } from '../../common/ui/Campo';
import { Dialogo } from '../../common/ui/Dialogo';
import { Girador } from '../../common/ui/Girador';
import type { Membresia } from '../../session/tipos';
import { useDesglose } from '../api/consultas';
import { FALLO_GUARDAR, prepararVista, simularCorreccion } from '../api/historial';
import { AreaTexto } from '../formularios/piezas';
import { Insignia } from '../pantalla/Insignia';
import { reglas, type AccionCorreccion, type SimulacionCorreccion, type VistaRegistro } from '../reglas';

interface Props {
  miembro: Membresia;
  clienteId: number;
  registroId: number;
  alCerrar(): void;
}

// The date and the "HH:MM" of an instant in the business's time zone.
function fechaYHora(instante: string | null, zona: string): [string, string] {
  if (!instante) return ['', ''];
  const d = new Date(instante);
  if (Number.isNaN(d.getTime())) return ['', ''];
  const partes = Object.fromEntries(
    new Intl.DateTimeFormat('en-US', { timeZone: zona, year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' })
      .formatToParts(d)
      .map((p) => [p.type, p.value]),
  );
  return [`${partes.year}-${partes.month}-${partes.day}`, `${partes.hour}:${partes.minute}`];
}

export function DialogoMovimiento({ miembro, clienteId, registroId, alCerrar }: Props) {
  const empresa = miembro.empresa;
  // The period's breakdown counts the client's other records of that period: the service's. A
  // failed read leaves only the record itself, which reads on its own.
  const lectura = useDesglose(empresa.id, clienteId, registroId);
  const desglose = lectura.data?.desglose ?? null;
  const [elegido, setElegido] = useState<number | null>(null);
  const [enviando, setEnviando] = useState(false);
  const actual = elegido ?? (lectura.isPending ? null : desglose ? null : registroId);
  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo="Detalle del movimiento" descripcion={lectura.data?.nombre} bloqueado={enviando} ancho="max-w-lg">
      {desglose && (
        <section aria-label="Total del periodo" className="mb-4 flex flex-col gap-2 rounded-tarjeta bg-superficie-2 p-3">
          <div className="flex items-baseline justify-between">
            <h3 className="text-sm font-semibold">Total del periodo</h3>
            <span className="text-sm font-semibold cifras">{reglas.formatoMoneda(desglose.total)}</span>
          </div>
          <p className="text-xs text-texto-2">{desglose.cobro}</p>
          <p className="text-xs text-texto-2">Cada ingreso conserva su fecha real. El abono adicional no sustituye la cuota.</p>
          <div className="flex flex-col gap-1">
            {desglose.registros.map((r) => (
              <button
                key={r.id}
                type="button"
                aria-pressed={actual === r.id}
                disabled={enviando}
                onClick={() => setElegido(r.id)}
                className="flex items-center justify-between gap-2 rounded-control border border-borde bg-superficie px-3 py-2 text-left hover:bg-superficie-2 aria-pressed:border-acento"
              >
                <span>
                  <span className="block text-sm font-medium">{r.titulo}</span>
                  <span className="block text-xs text-texto-2 cifras">{r.linea}</span>
                </span>
                <span className="text-sm font-semibold cifras">{reglas.formatoMoneda(r.monto)}</span>
              </button>
            ))}
          </div>
          {actual === null && <p className="text-xs text-texto-2">Selecciona un registro para consultar sus datos o corregirlo con tus permisos.</p>}
        </section>
      )}
      {actual !== null && <Registro key={actual} miembro={miembro} clienteId={clienteId} registroId={actual} alCerrar={alCerrar} alEnviar={setEnviando} />}
      {lectura.isPending && <CargandoTexto texto="Consultando registro en el servidor…" />}
    </Dialogo>
  );
}

function CargandoTexto({ texto }: { texto: string }) {
  return (
    <p className="flex items-center gap-2 py-4 text-sm text-texto-2">
      <Girador etiqueta={texto} className="size-4 text-acento" />
      <span aria-hidden>{texto}</span>
    </p>
  );
}

function Registro({ miembro, clienteId, registroId, alCerrar, alEnviar }: Props & { alEnviar(v: boolean): void }) {
  const empresa = miembro.empresa;
  const [vista, setVista] = useState<VistaRegistro | null>(null);
  const [errorVista, setErrorVista] = useState<string | null>(null);
  useEffect(() => {
    let vivo = true;
    prepararVista(empresa.id, registroId).then(
      (v) => vivo && setVista(v),
      (e: Error) => vivo && setErrorVista(e.message),
    );
    return () => {
      vivo = false;
    };
  }, [empresa.id, registroId]);

  if (errorVista)
    return (
      <div className="flex flex-col gap-3">
        <Alerta texto={errorVista} />
        <Cerrar alCerrar={alCerrar} />
      </div>
    );
  if (!vista) return <CargandoTexto texto="Consultando registro en el servidor…" />;
  const [fecha, hora] = fechaYHora(vista.capturadoEn, empresa.zonaHoraria ?? ZONA_POR_OMISION);
  const r = reglas.resumenMovimiento(vista, fecha, hora);
  return (
    <div className="flex flex-col gap-4">
      <section aria-label="Resumen del movimiento" className="flex flex-col gap-3">
        <div className="flex flex-wrap items-center gap-2">
          <Insignia tono={r.pagado ? 'exito' : 'peligro'}>{r.insignia}</Insignia>
          {r.bajoMinimo && <Insignia tono="aviso">Bajo el mínimo</Insignia>}
        </div>
        <p className="text-2xl font-semibold cifras">{r.monto}</p>
        <dl className="grid grid-cols-2 gap-3 text-sm">
          <Dato titulo={r.tituloFecha} valor={r.fecha} />
          <Dato titulo="Fecha de registro" valor={r.fechaRegistro} />
          <Dato titulo="Registrado por" valor={r.registradoPor} />
          <Dato titulo="Interés / Mora" valor={r.cargos} />
        </dl>
        {r.corregido.length > 0 && (
          <p className="text-xs text-texto-2">{r.corregido.map((t, i) => (t.negrita ? <strong key={i}>{t.texto}</strong> : <span key={i}>{t.texto}</span>))}</p>
        )}
      </section>
      {!vista.editable ? (
        <>
          <div className="rounded-control border border-aviso/30 bg-aviso-suave px-3 py-2 text-sm text-aviso">{vista.motivoBloqueo}</div>
          <Cerrar alCerrar={alCerrar} />
        </>
      ) : !vista.puedeCorregir ? (
        <>
          <p className="text-sm text-texto-2">No tienes permiso para corregir registros de cobranza.</p>
          <Cerrar alCerrar={alCerrar} />
        </>
      ) : (
        <FormularioCorreccion miembro={miembro} clienteId={clienteId} registroId={registroId} vista={vista} alCerrar={alCerrar} alEnviar={alEnviar} />
      )}
    </div>
  );
}

function Dato({ titulo, valor }: { titulo: string; valor: string }) {
  return (
    <div>
      <dt className="text-xs text-texto-2">{titulo}</dt>
      <dd className="font-medium cifras">{valor}</dd>
    </div>
  );
}

function Cerrar({ alCerrar }: { alCerrar(): void }) {
  return (
    <div className="flex justify-end">
      <Boton variante="secundario" onClick={alCerrar}>
        Cerrar
      </Boton>
    </div>
  );
}

function FormularioCorreccion({
  miembro,
  clienteId,
  registroId,
  vista,
  alCerrar,
  alEnviar,
}: Props & { vista: VistaRegistro; alEnviar(v: boolean): void }) {
  const empresa = miembro.empresa.id;
  const acciones = useMemo(() => reglas.accionesDeCorreccion(vista, miembro.empresa.pagoSugerido), [vista, miembro.empresa.pagoSugerido]);
  const ejecutor = useEjecutorOperacion();
  const [accion, setAccion] = useState<AccionCorreccion | null>(null);
  const [monto, setMonto] = useState('');
  const [tick, setTick] = useState(false);
  const [motivo, setMotivo] = useState('');
  const [sim, setSim] = useState<SimulacionCorreccion | null>(null);
  const [simulando, setSimulando] = useState(false);
  const [errorSim, setErrorSim] = useState<string | null>(null);
  const turno = useRef(0);
  useEffect(() => alEnviar(ejecutor.enviando), [ejecutor.enviando, alEnviar]);

  const errorMonto = accion?.conMonto ? reglas.montoDeCorreccion(vista, monto) : null;
  const sinCambio = accion ? reglas.correccionSinCambio(accion, vista, monto) : false;

  // A fresh simulation whenever the action or the amount changes (the last one asked wins).
  useEffect(() => {
    if (!accion || ejecutor.incierto) return;
    if (accion.conMonto && errorMonto) {
      setSim(null);
      return;
    }
    const mio = ++turno.current;
    setSimulando(true);
    setErrorSim(null);
    setSim(null);
    const espera = setTimeout(() => {
      simularCorreccion(empresa, registroId, accion.pAccion, accion.estado, accion.conMonto ? reglas.leerImporte(monto) : accion.estado === 'Falta' ? 0 : null).then(
        (s) => mio === turno.current && (setSim(s), setSimulando(false)),
        (e: Error) => mio === turno.current && (setErrorSim(e.message), setSimulando(false)),
      );
    }, 250);
    return () => clearTimeout(espera);
    // The simulation follows the action and the amount only (and whether the amount is valid).
  }, [accion, monto, errorMonto === null]); // eslint-disable-line react-hooks/exhaustive-deps

  function elegir(a: AccionCorreccion | null) {
    ejecutor.descartar();
    setAccion(a);
    setTick(false);
    if (a?.conMonto) setMonto(a.montoInicial);
  }

  const requiereTick = accion?.estado === 'Pago' && sim?.bajoMinimoNuevo === true;
  const bloqueado = ejecutor.bloqueado;
  const puedeGuardar =
    !!accion &&
    !ejecutor.enviando &&
    (ejecutor.incierto ||
      (!simulando && !!sim && !sinCambio && !errorSim && !errorMonto && motivo.trim() !== '' && (!requiereTick || tick)));

  async function guardar() {
    if (!accion || !sim) return;
    const r = await ejecutor.ejecutar(
      (s) =>
        llamar('historial_guardar', {
          p_solicitud: s,
          p_empresa: empresa,
          p_pago: registroId,
          p_accion: accion.pAccion,
          p_estado: accion.estado,
          p_monto: accion.conMonto ? reglas.leerImporte(monto) : accion.estado === 'Falta' ? 0 : null,
          p_confirmar_menor: requiereTick && tick,
          p_motivo: motivo.trim(),
          p_revision: sim.revision,
        }),
      {
        mensaje: FALLO_GUARDAR,
        traducir: reglas.traducirErrorHistorial,
        alFallar: 'descartar',
        recargar: [...recargasDeCliente(empresa, clienteId), claves.historiales(empresa)],
        exito: (x) => reglas.avisoDeCorreccion(accion, x),
      },
    );
    if (r !== undefined) alCerrar();
  }

  if (!accion)
    return (
      <div className="flex flex-wrap justify-end gap-2">
        {acciones.map((a) => (
          <Boton key={a.accion} variante={a.peligro ? 'peligro' : 'secundario'} onClick={() => elegir(a)}>
            {a.boton}
          </Boton>
        ))}
        <Boton variante="fantasma" onClick={alCerrar}>
          Cerrar
        </Boton>
      </div>
    );

  return (
    <section aria-label={accion.titulo} className="flex flex-col gap-3 border-t border-borde pt-4">
      <div className="flex items-center justify-between">
        <h3 className="text-sm font-semibold">{accion.titulo}</h3>
        <Boton variante="fantasma" className="h-8" disabled={bloqueado} onClick={() => elegir(null)}>
          Volver
        </Boton>
      </div>
      {accion.texto && <p className="text-sm text-texto-2">{accion.texto}</p>}
      {accion.conMonto && (
        <Campo
          etiqueta="Monto del pago"
          placeholder="Monto ($)"
          inputMode="numeric"
          autoComplete="off"
          value={monto}
          disabled={bloqueado}
          ayuda={errorMonto ?? undefined}
          onChange={(e) => {
            ejecutor.descartar();
            setMonto(e.target.value);
            setTick(false);
          }}
        />
      )}
      {sinCambio && <p className="text-sm text-aviso">Modifica el monto para poder guardar el cambio.</p>}
      {simulando && <CargandoTexto texto="Calculando nuevo saldo en el servidor…" />}
      {errorSim && <Alerta texto={errorSim} />}
      {sim && !simulando && (
        <dl className="flex flex-col gap-1 rounded-tarjeta bg-superficie-2 p-3 text-sm cifras" aria-label="Resultado de la corrección">
          {reglas.lineasDeSimulacion(sim, accion).map((l) => (
            <div key={l.titulo} className="flex justify-between gap-3">
              <dt className="text-texto-2">{l.titulo}</dt>
              <dd className="font-semibold">{l.valor}</dd>
            </div>
          ))}
        </dl>
      )}
      {requiereTick && (
        <label className="flex items-start gap-2 text-sm">
          <input type="checkbox" className="mt-1 size-4 accent-acento" checked={tick} disabled={bloqueado} onChange={(e) => setTick(e.target.checked)} />
          {`Acepto guardar un pago menor al mínimo (${reglas.formatoMoneda(sim!.pagoMinimo)}). Quedará señalado.`}
        </label>
      )}
      <AreaTexto
        etiqueta="Motivo obligatorio *"
        rows={2}
        placeholder="Ej. Error al teclear el monto, pagó después…"
        value={motivo}
        disabled={bloqueado}
        onChange={(e) => {
          ejecutor.descartar();
          setMotivo(e.target.value);
        }}
      />
      <Alerta texto={ejecutor.error} />
      <div className="flex justify-end gap-2">
        <Boton variante="secundario" disabled={ejecutor.enviando || ejecutor.incierto} onClick={() => elegir(null)}>
          Cancelar
        </Boton>
        <Boton
          variante={accion.estado === 'Falta' || accion.accion === 'anular' ? 'peligro' : 'principal'}
          ocupado={ejecutor.enviando}
          disabled={!puedeGuardar}
          onClick={async () => {
            if (!ejecutor.incierto) return void guardar();
            if ((await ejecutor.reintentar()) !== undefined) alCerrar();
          }}
        >
          {ejecutor.incierto ? 'Reintentar misma solicitud' : accion.accion === 'anular' ? 'Anular registro' : 'Guardar corrección'}
        </Boton>
      </div>
    </section>
  );
}
