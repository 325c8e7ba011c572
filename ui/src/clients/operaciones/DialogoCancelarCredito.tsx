// "Cancelar crédito": one credit cancelled (kept, never deleted) with what the client returned
// and, when something was already paid on it, whether that stays as payment or is refunded.
import { useEffect, useState } from 'react';
import { claves, recargasDeCliente } from '../../common/datos/claves';
import { llamar } from '../../common/datos/llamar';
import { PieDeOperacion } from '../../common/datos/PieDeOperacion';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { Campo } from '../../common/ui/Campo';
import { Dialogo } from '../../common/ui/Dialogo';
import type { Membresia } from '../../session/tipos';
import { leerPagadoDelCredito } from '../api/cancelacion';
import type { ClienteConCreditos, Disposicion } from '../api/tipos';
import { AreaTexto } from '../formularios/piezas';
import { reglas, valorDe } from '../reglas';

interface Props {
  expediente: ClienteConCreditos;
  credito: Disposicion;
  miembro: Membresia;
  alCerrar(): void;
}

function Opciones({ nombre, opciones, valor, alCambiar, deshabilitado }: { nombre: string; opciones: string[]; valor: string; alCambiar(v: string): void; deshabilitado: boolean }) {
  return (
    <div role="radiogroup" aria-label={nombre} className="flex flex-col gap-1.5">
      <p className="text-sm font-medium">{nombre}</p>
      <div className="flex flex-wrap gap-1 rounded-control bg-superficie-2 p-1">
        {opciones.map((o) => (
          <button
            key={o}
            type="button"
            role="radio"
            aria-checked={valor === o}
            disabled={deshabilitado}
            onClick={() => alCambiar(o)}
            className="h-8 flex-1 rounded-[5px] px-2 text-sm font-medium text-texto-2 aria-checked:bg-superficie aria-checked:text-texto aria-checked:shadow-sm"
          >
            {o}
          </button>
        ))}
      </div>
    </div>
  );
}

export function DialogoCancelarCredito({ expediente, credito, miembro, alCerrar }: Props) {
  const { cliente } = expediente;
  const empresa = miembro.empresa.id;
  const ejecutor = useEjecutorOperacion();
  const [pagado, setPagado] = useState<number | null>(null);
  const [errorPagado, setErrorPagado] = useState<string | null>(null);
  const [motivo, setMotivo] = useState('');
  const [devolver, setDevolver] = useState(false);
  const [formaDevolucion, setFormaDevolucion] = useState('Efectivo');
  const [regresa, setRegresa] = useState('Efectivo');
  const [monto, setMonto] = useState('');
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let vivo = true;
    leerPagadoDelCredito(empresa, credito.id).then(
      (p) => {
        if (!vivo) return;
        setPagado(p);
        setMonto(reglas.vistaCancelacion(cliente.nombre, credito, p, false, 'Efectivo').montoPorOmision);
      },
      (e: Error) => vivo && setErrorPagado(e.message),
    );
    return () => {
      vivo = false;
    };
  }, [empresa, credito, cliente.nombre]);

  const p = pagado ?? 0;
  const vista = reglas.vistaCancelacion(cliente.nombre, credito, p, devolver, regresa);
  const bloqueado = ejecutor.bloqueado;

  function cambiarDevolver(v: boolean) {
    setDevolver(v);
    // Keeping or refunding changes the default returned amount.
    setMonto(reglas.vistaCancelacion(cliente.nombre, credito, p, v, regresa).montoPorOmision);
  }

  async function enviar() {
    setError(null);
    const l = reglas.leerCancelacion(motivo, regresa, monto, devolver, formaDevolucion, p);
    if (l.error) return setError(l.error);
    const v = valorDe(l);
    const r = await ejecutor.ejecutar(
      (s) =>
        llamar('clientes_cancelar_credito', {
          p_solicitud: s,
          p_empresa: empresa,
          p_cliente: cliente.id,
          p_disposicion: credito.id,
          p_motivo: v.p_motivo as string,
          p_devolver_pagado: v.p_devolver_pagado as boolean,
          p_devolucion_forma: v.p_devolucion_forma as string | null,
          p_regresa: v.p_regresa,
        }),
      {
        traducir: (e) => reglas.errorDeCancelacion(e),
        recargar: [...recargasDeCliente(empresa, cliente.id), claves.dashboard(empresa), claves.finanzas(empresa), claves.caja(empresa)],
        exito: (x) => reglas.avisoDeCancelacion(x),
      },
    );
    if (r !== undefined) alCerrar();
  }

  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo="Cancelar crédito" descripcion={vista.encabezado} bloqueado={ejecutor.enviando}>
      <div className="flex flex-col gap-4">
        <dl className="grid grid-cols-2 gap-3 rounded-tarjeta bg-superficie-2 p-3 text-sm cifras">
          <div>
            <dt className="text-xs text-texto-2">Le falta pagar de este crédito</dt>
            <dd className="text-lg font-semibold">{reglas.formatoMoneda(credito.saldoPendiente)}</dd>
          </div>
          <div>
            <dt className="text-xs text-texto-2">Ya pagó de este crédito</dt>
            <dd className="text-lg font-semibold">{pagado === null ? '…' : reglas.formatoMoneda(pagado)}</dd>
          </div>
        </dl>
        <p className="text-sm text-texto-2">{vista.texto.map((t, i) => (t.negrita ? <strong key={i} className="text-texto">{t.texto}</strong> : <span key={i}>{t.texto}</span>))}</p>
        <AreaTexto etiqueta="Motivo" required rows={2} placeholder="Ej. Devolvió el producto" value={motivo} disabled={bloqueado} onChange={(e) => setMotivo(e.target.value)} />
        {vista.pregunta && (
          <>
            <Opciones
              nombre={vista.pregunta}
              opciones={['Se queda como pago', 'Se le regresa']}
              valor={devolver ? 'Se le regresa' : 'Se queda como pago'}
              alCambiar={(v) => cambiarDevolver(v === 'Se le regresa')}
              deshabilitado={bloqueado}
            />
            {devolver && <Opciones nombre="Se le regresa en:" opciones={['Efectivo', 'Transferencia']} valor={formaDevolucion} alCambiar={setFormaDevolucion} deshabilitado={bloqueado} />}
          </>
        )}
        <Opciones nombre="¿Qué te regresó el cliente?" opciones={['Efectivo', 'Transferencia', 'Mercancía', 'Nada']} valor={regresa} alCambiar={setRegresa} deshabilitado={bloqueado} />
        {regresa !== 'Nada' && (
          <Campo etiqueta={vista.etiquetaMonto} inputMode="decimal" autoComplete="off" value={monto} disabled={bloqueado} onChange={(e) => setMonto(e.target.value)} />
        )}
        <p className="text-xs text-texto-2">{vista.lineaRegresa}</p>
      </div>
      <PieDeOperacion
        ejecutor={ejecutor}
        error={error ?? errorPagado}
        texto="Cancelar crédito"
        variante="peligro"
        deshabilitado={pagado === null}
        alEnviar={() => void enviar()}
        alReleer={alCerrar}
        cancelar={{ texto: 'No cancelar', alPulsar: alCerrar }}
      />
    </Dialogo>
  );
}
