// "Refinanciar deuda": the current balance consolidated in a new credit dated today.
import { useState } from 'react';
import { claves, recargasDeCliente } from '../../common/datos/claves';
import { llamar } from '../../common/datos/llamar';
import { PieDeOperacion } from '../../common/datos/PieDeOperacion';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { Campo } from '../../common/ui/Campo';
import { Dialogo } from '../../common/ui/Dialogo';
import type { Membresia } from '../../session/tipos';
import type { ClienteConCreditos } from '../api/tipos';
import { Seccion, Selector } from '../formularios/piezas';
import { reglas, valorDe } from '../reglas';

export function DialogoRefinanciar({ expediente, miembro, alCerrar }: { expediente: ClienteConCreditos; miembro: Membresia; alCerrar(): void }) {
  const { cliente } = expediente;
  const empresa = miembro.empresa.id;
  const ejecutor = useEjecutorOperacion();
  const textos = reglas.textosDeOperacion('refinanciar', cliente.nombre, cliente.estadoCredito, cliente.saldoActual);
  const [minimo, setMinimo] = useState(cliente.pagoMinimo > 0 ? String(cliente.pagoMinimo) : '');
  const [plazo, setPlazo] = useState('');
  const [tipo, setTipo] = useState('Sin interes');
  const [valor, setValor] = useState('0');
  const [frecuencia, setFrecuencia] = useState('Mensual');
  const [error, setError] = useState<string | null>(null);
  const vista = reglas.vistaRefinanciar(cliente.saldoActual, minimo, tipo, valor, frecuencia);
  const bloqueado = ejecutor.bloqueado;

  async function enviar() {
    setError(null);
    const l = reglas.leerRefinanciar(minimo, plazo, tipo, valor, frecuencia);
    if (l.error) return setError(l.error);
    const v = valorDe(l);
    const r = await ejecutor.ejecutar(
      (s) =>
        llamar('clientes_refinanciar', {
          p_solicitud: s,
          p_empresa: empresa,
          p_cliente: cliente.id,
          p_pago_minimo: v.p_pago_minimo as number,
          p_plazo: v.p_plazo as number | null,
          p_interes_tipo: v.p_interes_tipo as string,
          p_interes_valor: v.p_interes_valor as number,
          p_interes_frecuencia: v.p_interes_frecuencia as string,
        }),
      {
        mensaje: 'No se pudo refinanciar.',
        recargar: [...recargasDeCliente(empresa, cliente.id), claves.dashboard(empresa), claves.informes(empresa)],
        exito: (x) => reglas.avisoDeOperacion('refinanciar', cliente.nombre, x),
      },
    );
    if (r !== undefined) alCerrar();
  }

  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo={textos.titulo} descripcion={textos.descripcion} bloqueado={ejecutor.enviando}>
      <div className="flex flex-col gap-4">
        <div className="grid gap-3 sm:grid-cols-2">
          <Campo etiqueta="Nuevo pago mínimo ($)" inputMode="decimal" ayuda="Opcional (0 = sin mínimo)" autoComplete="off" value={minimo} disabled={bloqueado} onChange={(e) => setMinimo(e.target.value)} />
          <Campo
            etiqueta="Plazo objetivo (periodos)"
            inputMode="numeric"
            placeholder={vista.placeholderPlazo}
            ayuda="Opcional"
            autoComplete="off"
            value={plazo}
            disabled={bloqueado}
            onChange={(e) => setPlazo(reglas.soloDigitos(e.target.value))}
          />
        </div>
        <Seccion titulo="Interés del refinanciamiento">
          <div className="grid gap-3 sm:grid-cols-3">
            <Selector
              etiqueta="Tipo"
              opciones={reglas.tiposInteres}
              value={tipo}
              disabled={bloqueado}
              onChange={(e) => {
                setTipo(e.target.value);
                if (e.target.value === 'Sin interes') setValor('0');
              }}
            />
            {tipo !== 'Sin interes' && (
              <Campo
                etiqueta={tipo === 'Monto fijo' ? 'Monto fijo ($)' : 'Porcentaje (%)'}
                inputMode="decimal"
                ayuda="Pon 0 si no deseas agregar cargo."
                autoComplete="off"
                value={valor}
                disabled={bloqueado}
                onChange={(e) => setValor(e.target.value)}
              />
            )}
            {tipo === 'Porcentaje periodico' && (
              <Selector etiqueta="Cada cuánto" opciones={reglas.frecuenciasPago} value={frecuencia} disabled={bloqueado} onChange={(e) => setFrecuencia(e.target.value)} />
            )}
          </div>
        </Seccion>
        <dl className="flex flex-col gap-1 rounded-tarjeta bg-superficie-2 p-3 text-sm cifras" aria-label="Vista previa del refinanciamiento">
          {vista.lineas.map((l) => (
            <div key={l.titulo} className="flex justify-between gap-3">
              <dt className="text-texto-2">{l.titulo}</dt>
              <dd className="font-semibold">{l.valor}</dd>
            </div>
          ))}
        </dl>
      </div>
      <PieDeOperacion
        ejecutor={ejecutor}
        error={error}
        texto={textos.boton}
        alEnviar={() => void enviar()}
        alReleer={alCerrar}
        cancelar={{ texto: 'Cancelar', alPulsar: alCerrar }}
      />
    </Dialogo>
  );
}
