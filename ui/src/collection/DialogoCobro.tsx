// Records a payment or a miss. Online: the service prepares the plan (charges, balance, revision)
// and the registration carries that revision and one request identifier, kept unchanged across
// retries so a lost answer is repeated, never doubled. Offline: the plan is built here from the
// last balance seen and the capture goes to this member's queue.
import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useRef, useState } from 'react';
import { toast } from 'sonner';
import { recargasDeCliente } from '../common/datos/claves';
import { llamar, partesDelError } from '../common/datos/llamar';
import { hoyDeEmpresa } from '../common/fechas';
import { nucleo, type PlanCobro } from '../common/nucleo';
import { Alerta } from '../common/ui/Alerta';
import { Boton } from '../common/ui/Boton';
import { Dialogo } from '../common/ui/Dialogo';
import { Girador } from '../common/ui/Girador';
import { useExpediente } from '../clients/api/consultas';
import type { Expediente } from '../clients/api/tipos';
import { DialogoMovimiento } from '../clients/historial/DialogoMovimiento';
import { tienePermiso } from '../session/membresias';
import { encolarCaptura, useCola } from '../offline/cola';
import { enLinea, esFallaDeConexion } from '../offline/conexion';
import type { CapturaPendiente } from '../offline/reglas';
import type { Membresia } from '../session/tipos';
import { FormularioCobro, type DatosCobro } from './FormularioCobro';
import type { TipoCobro } from './PanelCobro';

interface Props {
  miembro: Membresia;
  expediente: Expediente;
  tipo: TipoCobro;
  alCerrar(): void;
}

interface SolicitudCobro extends DatosCobro {
  solicitud: string;
  revision: unknown;
}

type Preparacion = { fase: 'preparando' } | { fase: 'plan'; plan: PlanCobro; sinConexion: boolean } | { fase: 'fallo'; mensaje: string };

export function formasDePago(miembro: Membresia): string[] {
  return miembro.empresa.formasPago?.length ? miembro.empresa.formasPago : ['Efectivo'];
}

export function DialogoCobro({ miembro, expediente, tipo, alCerrar }: Props) {
  const empresa = miembro.empresa;
  const cliente = expediente.cliente;
  const cache = useQueryClient();
  // The queue's entries as the rules take them (`choque` is absent rather than null here).
  const cola = useCola(empresa.id, miembro.usuario) as unknown as Parameters<typeof nucleo.planSinConexion>[1];
  // Read once: the dialog keeps the connection state it opened with.
  const [conectado] = useState(enLinea);
  const [prep, setPrep] = useState<Preparacion>({ fase: 'preparando' });
  const [vuelta, setVuelta] = useState(0);
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [incierto, setIncierto] = useState(false);
  const pedido = useRef<SolicitudCobro | null>(null);
  const enVuelo = useRef(false);
  // "Corregir ese registro" replaces this dialog with the record's correction dialog.
  const [corregir, setCorregir] = useState<number | null>(null);
  const archivo = useExpediente(empresa.id, cliente.id);

  const planLocal = () =>
    nucleo.planSinConexion(cliente, cola, tipo, hoyDeEmpresa(empresa), empresa.diaCobro, empresa.periodo, empresa.pagoSugerido) as PlanCobro;

  useEffect(() => {
    let vigente = true;
    if (!conectado) {
      setPrep({ fase: 'plan', plan: planLocal(), sinConexion: true });
      return;
    }
    setPrep({ fase: 'preparando' });
    llamar('cobranza_preparar', { p_empresa: empresa.id, p_cliente: cliente.id, p_estado: tipo }).then(
      (plan) => vigente && setPrep({ fase: 'plan', plan: plan as PlanCobro, sinConexion: false }),
      (e) => {
        if (!vigente) return;
        const partes = partesDelError(e);
        if (esFallaDeConexion(e)) setPrep({ fase: 'plan', plan: planLocal(), sinConexion: true });
        else setPrep({ fase: 'fallo', mensaje: nucleo.mensajeErrorCobro(partes.code, partes.message) });
      },
    );
    return () => {
      vigente = false;
    };
    // The plan is prepared once per opening (and again on "Actualizar resumen"), never on its own.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [vuelta]);

  function captura(id: string, plan: PlanCobro, datos: DatosCobro): CapturaPendiente {
    return {
      id,
      tipo: 'cobro',
      clienteId: cliente.id,
      clienteNombre: cliente.nombre,
      estado: tipo,
      monto: datos.monto,
      formaPago: datos.formaPago,
      confirmarMenor: datos.confirmarMenor,
      capturadoEn: new Date().toISOString(),
      fecha: plan.fecha,
      saldoVisto: plan.saldo_anterior,
      estadoVisto: cliente.estadoCredito,
      usuario: miembro.usuario,
    };
  }

  function guardarEnEquipo(id: string, plan: PlanCobro, datos: DatosCobro): boolean {
    try {
      encolarCaptura(empresa.id, captura(id, plan, datos));
    } catch {
      setError('No se pudo guardar en este equipo: el almacenamiento está lleno o bloqueado.');
      return false;
    }
    toast.success(`${tipo} guardado en este equipo · se subirá al volver el internet`);
    alCerrar();
    return true;
  }

  async function registrar(plan: PlanCobro, datos: DatosCobro) {
    if (enVuelo.current) return;
    enVuelo.current = true;
    // The request is drawn once and repeated unchanged until it is answered or refused.
    const s = (pedido.current ??= { solicitud: crypto.randomUUID(), revision: plan.revision, ...datos });
    setEnviando(true);
    setError(null);
    try {
      const r = (await llamar('cobranza_registrar', {
        p_solicitud: s.solicitud,
        p_empresa: empresa.id,
        p_cliente: cliente.id,
        p_estado: tipo,
        p_revision: s.revision as string,
        p_monto: s.monto,
        p_confirmar_menor: s.confirmarMenor,
        p_forma_pago: s.formaPago,
      })) as { saldo_actual: number; liquidado: boolean };
      pedido.current = null;
      toast.success(
        `${tipo === 'Pago' ? 'Pago registrado' : 'Falta registrada'} · Saldo ${nucleo.formatoMoneda(r.saldo_actual)}${r.liquidado ? ' · Crédito liquidado' : ''}`,
      );
      for (const k of [...recargasDeCliente(empresa.id, cliente.id)]) void cache.invalidateQueries({ queryKey: k });
      alCerrar();
    } catch (e) {
      const partes = partesDelError(e);
      setError(nucleo.mensajeErrorCobro(partes.code, partes.message) || 'No se pudo completar el cobro.');
      if (nucleo.cobroIncierto(partes.message)) setIncierto(true);
      else {
        pedido.current = null;
        setIncierto(false);
      }
    } finally {
      enVuelo.current = false;
      setEnviando(false);
    }
  }

  function actualizar() {
    pedido.current = null;
    setError(null);
    setIncierto(false);
    setVuelta((v) => v + 1);
  }

  const yaRegistrado = prep.fase === 'fallo' && prep.mensaje.toLowerCase().includes('cobro ya registrado');
  useEffect(() => {
    if (yaRegistrado) for (const k of recargasDeCliente(empresa.id, cliente.id)) void cache.invalidateQueries({ queryKey: k });
  }, [yaRegistrado, cache, empresa.id, cliente.id]);

  const titulo = tipo === 'Pago' ? 'Registrar pago' : 'Registrar falta';
  const yaEnCola = prep.fase === 'plan' && prep.sinConexion ? nucleo.capturaEnCola(cola, cliente.id, prep.plan.fecha) : null;

  // The record a "Cobro ya registrado" refusal points at, for a member who may correct it. The
  // refusal shows the file this dialog opened with is behind (someone else recorded it): the
  // record is looked up in the file read again, for the date the cashier saw.
  const existente =
    yaRegistrado && tienePermiso(miembro, 'cobranza_corregir')
      ? nucleo.registroExistenteCobro(
          (archivo.data ?? expediente).pagos,
          tipo,
          nucleo.cobroDelPeriodo(hoyDeEmpresa(empresa), empresa.diaCobro, empresa.periodo),
          cliente.proximaFecha,
        )
      : null;
  if (corregir !== null) return <DialogoMovimiento miembro={miembro} clienteId={cliente.id} registroId={corregir} alCerrar={alCerrar} />;

  return (
    <Dialogo
      abierto
      alCambiar={(v) => !v && alCerrar()}
      titulo={titulo}
      descripcion={`${cliente.nombre} · Folio ${cliente.id}`}
      bloqueado={enviando}
    >
      {prep.fase === 'preparando' ? (
        <div className="flex flex-col gap-4">
          <p className="flex items-center gap-2 text-sm text-texto-2">
            <Girador etiqueta="Preparando" /> Preparando cargos y saldo…
          </p>
          <div className="flex justify-end">
            <Boton variante="secundario" onClick={alCerrar}>
              Cerrar
            </Boton>
          </div>
        </div>
      ) : prep.fase === 'fallo' ? (
        <div className="flex flex-col gap-4">
          <Alerta texto={prep.mensaje} />
          <div className="flex justify-end gap-2">
            {existente && (
              <Boton variante="secundario" onClick={() => setCorregir(existente.id)}>
                Corregir ese registro
              </Boton>
            )}
            <Boton variante="secundario" onClick={alCerrar}>
              Cerrar
            </Boton>
          </div>
        </div>
      ) : (
        <div className="flex flex-col gap-3">
          {prep.sinConexion && (
            <p className="rounded-control border border-aviso/40 bg-aviso/10 px-3 py-2 text-sm">
              Sin conexión: se guarda en este equipo y se sube solo al volver el internet. Se usa el último saldo que viste; si el cliente tiene intereses o
              mora, se calculan al subir.
            </p>
          )}
          {yaEnCola ? (
            <>
              <Alerta
                texto={`Ya capturaste ${yaEnCola.estado === 'Pago' ? 'un pago' : 'una falta'} de este cliente para este día de cobro; está por subir.`}
              />
              <div className="flex justify-end">
                <Boton variante="secundario" onClick={alCerrar}>
                  Cerrar
                </Boton>
              </div>
            </>
          ) : (
            <FormularioCobro
              key={String(prep.plan.revision)}
              plan={prep.plan}
              tipo={tipo}
              formasPago={formasDePago(miembro)}
              enviando={enviando}
              incierto={incierto}
              error={error}
              sinConexion={prep.sinConexion}
              guardar={(datos) => (prep.sinConexion ? guardarEnEquipo(crypto.randomUUID(), prep.plan, datos) : void registrar(prep.plan, datos))}
              actualizar={prep.sinConexion ? undefined : actualizar}
              alCerrar={alCerrar}
              alGuardarEnEquipo={
                incierto && pedido.current ? () => pedido.current && guardarEnEquipo(pedido.current.solicitud, prep.plan, pedido.current) : undefined
              }
            />
          )}
        </div>
      )}
    </Dialogo>
  );
}
