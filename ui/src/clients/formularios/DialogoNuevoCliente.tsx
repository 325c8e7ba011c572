// "Nuevo cliente": the client's data, its first credit and, optionally, the money it left when
// receiving it, saved in one request.
import { useEffect, useMemo, useState } from 'react';
import { claves } from '../../common/datos/claves';
import { llamar } from '../../common/datos/llamar';
import { PieDeOperacion } from '../../common/datos/PieDeOperacion';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { hoyEnZona, hoyLocal, ZONA_POR_OMISION } from '../../common/fechas';
import { Campo } from '../../common/ui/Campo';
import { Dialogo } from '../../common/ui/Dialogo';
import { tienePermiso } from '../../session/membresias';
import type { Membresia } from '../../session/tipos';
import { useClasificaciones } from '../api/consultas';
import { reglas, valorDe, type FormularioCredito as Credito, type FormularioDatosCliente as Datos } from '../reglas';
import { FormularioCredito } from './FormularioCredito';
import { FormularioDatosCliente } from './FormularioDatosCliente';
import { Selector } from './piezas';

interface Props {
  miembro: Membresia;
  abierto: boolean;
  alCambiar(abierto: boolean): void;
  alCrear(clienteId: number): void;
}

// Rebuilt empty each time it opens.
export function DialogoNuevoCliente(props: Props) {
  const [vez, setVez] = useState(0);
  const [enviando, setEnviando] = useState(false);
  return (
    <Dialogo
      abierto={props.abierto}
      bloqueado={enviando}
      alCambiar={(v) => {
        if (v) setVez((n) => n + 1);
        props.alCambiar(v);
      }}
      titulo="Nuevo cliente"
      descripcion="Datos del cliente y condiciones del crédito. Las fotos del INE se agregan después, en su expediente."
      ancho="max-w-2xl"
    >
      <Contenido key={vez} {...props} alEnviar={setEnviando} />
    </Dialogo>
  );
}

function Contenido({ miembro, alCambiar, alCrear, alEnviar }: Props & { alEnviar(enviando: boolean): void }) {
  const empresa = miembro.empresa;
  const clasificaciones = useClasificaciones(empresa.id);
  const ejecutor = useEjecutorOperacion();
  useEffect(() => alEnviar(ejecutor.enviando), [ejecutor.enviando, alEnviar]);
  const hoy = hoyEnZona(empresa.zonaHoraria ?? ZONA_POR_OMISION);
  const [datos, setDatos] = useState<Datos | null>(null);
  const [credito, setCredito] = useState<Credito>(() => reglas.formularioCreditoNuevo(hoyLocal()));
  const [conAbono, setConAbono] = useState(false);
  const [abono, setAbono] = useState('');
  const formas = empresa.formasPago.length ? empresa.formasPago : ['Efectivo', 'Transferencia'];
  const [forma, setForma] = useState(formas[0]);
  const [cubre, setCubre] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // The form starts once the classifications are known ("General" preselected).
  const formulario = datos ?? (clasificaciones.data || clasificaciones.isError ? reglas.formularioDatosNuevo(clasificaciones.data ?? []) : null);
  const vista = useMemo(() => reglas.vistaAbonoInicial(credito, abono, cubre, empresa.diaCobro, hoy), [credito, abono, cubre, empresa.diaCobro, hoy]);
  const puedeCobrar = tienePermiso(miembro, 'cobranza_registrar');
  const bloqueado = ejecutor.bloqueado;

  async function guardar() {
    if (!formulario) return;
    setError(null);
    const d = reglas.leerDatosCliente(formulario);
    if (d.error) return setError(d.error);
    const k = reglas.leerCredito(credito);
    if (k.error) return setError(k.error);
    if (conAbono) {
      const e = reglas.comprobarAbonoInicial(credito, abono, empresa.diaCobro, hoy);
      if (e) return setError(e);
    }
    const p_datos = valorDe(d);
    const p_credito = valorDe(k);
    const p_clasificacion = (p_datos.clasificacion_id as number | null) ?? null;
    const recargar = [claves.clientes(empresa.id), claves.atrasados(empresa.id), claves.dashboard(empresa.id), claves.turno(empresa.id), claves.finanzas(empresa.id)];
    const r = (await ejecutor.ejecutar(
      (s) =>
        conAbono
          ? llamar('clientes_crear_con_abono', {
              p_solicitud: s,
              p_empresa: empresa.id,
              p_datos,
              p_credito,
              p_clasificacion,
              p_abono: { monto: reglas.leerImporte(abono), forma_pago: forma, cubre_primer_cobro: cubre },
            })
          : llamar('clientes_crear', { p_solicitud: s, p_empresa: empresa.id, p_datos, p_credito, p_clasificacion }),
      { mensaje: 'No se pudo registrar el cliente.', recargar, exito: (x) => reglas.avisoDeAlta(x, conAbono) },
    )) as { cliente_id?: number } | undefined;
    if (r?.cliente_id) {
      alCambiar(false);
      alCrear(r.cliente_id);
    }
  }

  if (!formulario) return <p className="py-6 text-center text-sm text-texto-2">Cargando…</p>;
  const tickDeshabilitado = bloqueado || !puedeCobrar || (!conAbono && vista.primerCobroPasado);
  return (
    <div>
      <FormularioDatosCliente valor={formulario} alCambiar={setDatos} clasificaciones={clasificaciones.data ?? []} deshabilitado={bloqueado} />
      <h3 className="mb-3 mt-6 border-t border-borde pt-5 text-base font-semibold">Crédito</h3>
      <FormularioCredito valor={credito} alCambiar={setCredito} deshabilitado={bloqueado} />
      <div className="mt-6 flex flex-col gap-3 border-t border-borde pt-5">
        <label className="flex items-start gap-3">
          <input
            type="checkbox"
            className="mt-1 size-4 accent-acento"
            checked={conAbono}
            disabled={tickDeshabilitado}
            onChange={(e) => setConAbono(e.target.checked)}
          />
          <span>
            <span className="text-sm font-medium">Dejó un abono al recibir el crédito</span>
            <span className="block text-xs text-texto-2">{`Dinero recibido hoy, ${reglas.fechaCorta(hoy)}. Se registra en caja y en el historial.`}</span>
          </span>
        </label>
        {!conAbono && vista.primerCobroPasado && (
          <p className="text-xs text-aviso">El primer cobro ya pasó. Los pagos de créditos anteriores se capturan desde Cobranza para conservar sus fechas y cargos.</p>
        )}
        {conAbono && (
          <div className="flex flex-col gap-3 rounded-tarjeta bg-superficie-2 p-3">
            <div className="grid gap-3 sm:grid-cols-2">
              <Campo etiqueta="Abono inicial ($)" inputMode="decimal" required autoComplete="off" value={abono} disabled={bloqueado} onChange={(e) => setAbono(e.target.value)} />
              <Selector
                etiqueta="Forma de pago del abono"
                opciones={formas.map((f) => ({ valor: f, etiqueta: f }))}
                value={forma}
                disabled={bloqueado}
                onChange={(e) => setForma(e.target.value)}
              />
            </div>
            <label className="flex items-start gap-3">
              <input type="checkbox" className="mt-1 size-4 accent-acento" checked={cubre} disabled={bloqueado} onChange={(e) => setCubre(e.target.checked)} />
              <span>
                <span className="text-sm font-medium">Este abono cubre el primer cobro</span>
                <span className="block text-xs text-texto-2">{vista.lineaCubre}</span>
              </span>
            </label>
            <div>
              <p className="text-xs text-texto-2">Saldo después del abono</p>
              <p className="text-lg font-semibold cifras">{reglas.formatoMoneda(vista.saldo)}</p>
              <p className="text-xs text-texto-2">{vista.lineaSaldo}</p>
            </div>
          </div>
        )}
      </div>
      <PieDeOperacion ejecutor={ejecutor} error={error} texto="Guardar cliente" alEnviar={() => void guardar()} alReleer={() => alCambiar(false)} />
    </div>
  );
}
