// A new credit in two steps: its conditions (and, for a bureau client with a balance, whether
// that debt is added or forgiven), then whether the client left a delivery payment.
import { useMemo, useState } from 'react';
import { claves, recargasDeCliente } from '../../common/datos/claves';
import { llamar } from '../../common/datos/llamar';
import { PieDeOperacion } from '../../common/datos/PieDeOperacion';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { hoyEnZona, hoyLocal, ZONA_POR_OMISION } from '../../common/fechas';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Campo } from '../../common/ui/Campo';
import { Dialogo } from '../../common/ui/Dialogo';
import { tienePermiso } from '../../session/membresias';
import type { Membresia } from '../../session/tipos';
import type { ClienteConCreditos } from '../api/tipos';
import { FormularioCredito } from '../formularios/FormularioCredito';
import { Selector } from '../formularios/piezas';
import { reglas, valorDe, type FormularioCredito as Credito } from '../reglas';

interface Props {
  expediente: ClienteConCreditos;
  miembro: Membresia;
  alCerrar(): void;
}

const opcion = 'flex items-start gap-3 rounded-control border border-borde p-3 text-sm has-[:checked]:border-acento has-[:checked]:bg-acento-suave';

export function DialogoNuevoCredito({ expediente, miembro, alCerrar }: Props) {
  const { cliente } = expediente;
  const empresa = miembro.empresa;
  const ejecutor = useEjecutorOperacion();
  const hoy = hoyEnZona(empresa.zonaHoraria ?? ZONA_POR_OMISION);
  const textos = reglas.textosDeOperacion('nuevo-credito', cliente.nombre, cliente.estadoCredito, cliente.saldoActual);
  const [credito, setCredito] = useState<Credito>(() => ({
    ...reglas.formularioCreditoNuevo(hoyLocal()),
    frecuencia: cliente.frecuenciaPago || 'Semanal',
    pagoMinimo: cliente.pagoMinimo > 0 ? String(cliente.pagoMinimo) : '',
  }));
  const [nota, setNota] = useState('');
  const [deudaBuro, setDeudaBuro] = useState('');
  const [guardado, setGuardado] = useState<Record<string, unknown> | null>(null);
  const [eleccion, setEleccion] = useState('');
  const [abono, setAbono] = useState('');
  const formas = empresa.formasPago.length ? empresa.formasPago : ['Efectivo'];
  const [forma, setForma] = useState(formas[0]);
  const [cubre, setCubre] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const puedeCobrar = tienePermiso(miembro, 'cobranza_registrar');
  const conDeuda = reglas.tieneDeudaDeBuro(cliente);
  const paso2 = useMemo(() => (guardado ? reglas.pasoDosCredito(guardado, cliente, empresa.diaCobro, hoy, abono) : null), [guardado, cliente, empresa.diaCobro, hoy, abono]);
  const bloqueado = ejecutor.bloqueado;

  function seguir() {
    setError(null);
    const l = reglas.leerPasoUnoCredito(credito, cliente, deudaBuro);
    if (l.error) return setError(l.error);
    setGuardado(valorDe(l));
  }

  async function guardar() {
    if (!guardado || !paso2) return;
    setError(null);
    const e = reglas.comprobarAbonoDeEntrega(eleccion, puedeCobrar, abono, paso2.total);
    if (e) return setError(e);
    const comun = {
      p_empresa: empresa.id,
      p_cliente: cliente.id,
      p_credito: guardado,
      p_notas: nota.trim() || null,
      p_deuda_buro: conDeuda ? deudaBuro : null,
    };
    const conAbono = eleccion === 'si';
    const recargar = [
      ...recargasDeCliente(empresa.id, cliente.id),
      claves.dashboard(empresa.id),
      claves.turno(empresa.id),
      claves.finanzas(empresa.id),
      claves.caja(empresa.id),
      claves.informes(empresa.id),
    ];
    const r = await ejecutor.ejecutar(
      (s) =>
        conAbono
          ? llamar('clientes_disposicion_con_abono', {
              ...comun,
              p_solicitud: s,
              p_abono: { monto: reglas.leerImporte(abono), forma_pago: forma, cubre_primer_cobro: paso2.tickHabilitado && cubre },
            })
          : llamar('clientes_nueva_disposicion', { ...comun, p_solicitud: s }),
      { mensaje: 'No se pudo registrar el crédito.', recargar, exito: (x) => reglas.avisoNuevoCredito(x) },
    );
    if (r !== undefined) alCerrar();
  }

  if (!guardado || !paso2) {
    return (
      <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo={textos.titulo} descripcion={textos.descripcion} ancho="max-w-2xl">
        <div className="flex flex-col gap-5">
          {conDeuda && (
            <div role="radiogroup" aria-label={`Deuda de buró: ${reglas.formatoMoneda(cliente.saldoActual)}`} className="flex flex-col gap-2">
              <p className="text-sm font-semibold">{`Deuda de buró: ${reglas.formatoMoneda(cliente.saldoActual)}`}</p>
              {[
                ['sumar', 'Sumarla al nuevo crédito'],
                ['condonar', 'Condonarla (no entra a caja; queda registrada)'],
              ].map(([v, t]) => (
                <label key={v} className={opcion}>
                  <input type="radio" name="deuda-buro" className="mt-0.5 accent-acento" checked={deudaBuro === v} onChange={() => setDeudaBuro(v)} />
                  {t}
                </label>
              ))}
            </div>
          )}
          <FormularioCredito valor={credito} alCambiar={setCredito} />
          <Campo etiqueta="Nota" placeholder="Ej. para mercancía" autoComplete="off" value={nota} onChange={(e) => setNota(e.target.value)} />
        </div>
        <div className="mt-5 flex flex-col gap-3">
          <Alerta texto={error} />
          <div className="flex justify-end gap-2">
            <Boton variante="secundario" onClick={alCerrar}>
              Cancelar
            </Boton>
            <Boton onClick={seguir}>{textos.boton}</Boton>
          </div>
        </div>
      </Dialogo>
    );
  }

  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo="¿Dejó un abono al recibir el crédito?" descripcion={paso2.descripcion} bloqueado={ejecutor.enviando}>
      <div className="flex flex-col gap-3">
        <div role="radiogroup" aria-label="¿Dejó un abono?" className="grid gap-2 sm:grid-cols-2">
          <label className={opcion}>
            <input type="radio" name="abono" className="mt-0.5 accent-acento" disabled={bloqueado} checked={eleccion === 'no'} onChange={() => setEleccion('no')} />
            No dejó abono
          </label>
          <label className={`${opcion} ${puedeCobrar ? '' : 'opacity-60'}`}>
            <input
              type="radio"
              name="abono"
              className="mt-0.5 accent-acento"
              disabled={bloqueado || !puedeCobrar}
              checked={eleccion === 'si'}
              onChange={() => setEleccion('si')}
            />
            Sí, dejó un abono
          </label>
        </div>
        {!puedeCobrar && <p className="text-xs text-texto-2">Para capturar dinero recibido necesitas el permiso de registrar pagos.</p>}
        {eleccion === 'si' && (
          <div className="flex flex-col gap-3 rounded-tarjeta bg-superficie-2 p-3">
            <div className="grid gap-3 sm:grid-cols-2">
              <Campo etiqueta="Abono al entregar ($)" inputMode="decimal" required autoComplete="off" value={abono} disabled={bloqueado} onChange={(e) => setAbono(e.target.value)} />
              <Selector
                etiqueta="Forma de pago del abono"
                opciones={formas.map((f) => ({ valor: f, etiqueta: f }))}
                value={forma}
                disabled={bloqueado}
                onChange={(e) => setForma(e.target.value)}
              />
            </div>
            <p className="text-xs text-texto-2">{`Recibido hoy, ${reglas.fechaCorta(hoy)}. Se descuenta del crédito nuevo y entra a caja; la deuda anterior se conserva.`}</p>
            <label className="flex items-start gap-3">
              <input
                type="checkbox"
                className="mt-1 size-4 accent-acento"
                checked={paso2.tickHabilitado && cubre}
                disabled={bloqueado || !paso2.tickHabilitado}
                onChange={(e) => setCubre(e.target.checked)}
              />
              <span>
                <span className="text-sm font-medium">Este abono cubre el próximo cobro del cliente</span>
                <span className="block text-xs text-texto-2">{paso2.lineaTick}</span>
              </span>
            </label>
            <p className="text-sm cifras">
              Saldo del crédito nuevo: <strong>{reglas.formatoMoneda(paso2.saldoNuevo)}</strong>
            </p>
          </div>
        )}
      </div>
      <PieDeOperacion
        ejecutor={ejecutor}
        error={error}
        texto={eleccion === 'si' ? 'Guardar crédito y abono' : 'Guardar crédito'}
        alEnviar={() => void guardar()}
        alReleer={alCerrar}
        cancelar={{ texto: 'Cancelar', alPulsar: () => (setGuardado(null), setError(null)) }}
      />
    </Dialogo>
  );
}
