// "Resumen": the six account figures, the recovery pace and the chart of the last collections.
import type { ReactNode } from 'react';
import { Tarjeta } from '../../common/ui/Tarjeta';
import type { Cliente } from '../api/tipos';
import type { CalificacionesCliente, IndicadoresCliente, RitmoRecuperacion } from '../reglas';
import { reglas } from '../reglas';
import { GraficaUltimosCobros } from './GraficaUltimosCobros';

interface Props {
  cliente: Cliente;
  indicadores: IndicadoresCliente;
  calificaciones: CalificacionesCliente;
  ritmo: RitmoRecuperacion | null;
  alElegirRegistro?(id: number): void;
}

const entero = (v: number) => String(Math.round(v));

export function PestanaResumen({ cliente, indicadores: f, calificaciones, ritmo, alElegirRegistro }: Props) {
  return (
    <div className="flex flex-col gap-4">
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-3">
        <Cifra titulo="Capital entregado" valor={reglas.formatoMoneda(f.capitalEntregado)} detalle={`${f.creditos} crédito(s)`} />
        <Cifra
          titulo="Dinero recibido"
          valor={reglas.formatoMoneda(f.dineroRecibido)}
          detalle={<span className="text-exito">{`${entero(f.porcentajeRecuperado)}% recuperado`}</span>}
        />
        <Cifra titulo="Saldo pendiente" valor={reglas.formatoMoneda(f.saldoPendiente)} detalle="Deuda actual" />
        <Cifra titulo="Cumplimiento" valor={`${entero(f.cumplimiento)}%`} detalle={`${f.pagosCumplidos} pagos · ${f.faltas} faltas`} />
        <Cifra
          titulo="Veces en buró"
          valor={<span className={f.vecesBuro > 0 ? 'text-aviso' : ''}>{f.vecesBuro}</span>}
          detalle={cliente.estadoCredito === 'Buro' ? 'En buró hoy' : 'Historial'}
        />
        <Cifra titulo="Ajustes / desc." valor={reglas.formatoMoneda(f.ajustesYDescuentos)} detalle="Sin entrada a caja" />
      </div>
      {ritmo && <TarjetaRitmo ritmo={ritmo} />}
      <Tarjeta className="p-4">
        <div className="mb-3 flex flex-wrap items-baseline justify-between gap-2">
          <h3 className="text-sm font-semibold">Comportamiento de los últimos cobros ($)</h3>
          <span className="text-xs text-texto-2">Toca una barra para ver detalle</span>
        </div>
        <GraficaUltimosCobros ultimos={calificaciones.ultimos} pagoMinimo={cliente.pagoMinimo} alElegir={alElegirRegistro} />
      </Tarjeta>
    </div>
  );
}

function Cifra({ titulo, valor, detalle }: { titulo: string; valor: ReactNode; detalle: ReactNode }) {
  return (
    <div className="rounded-tarjeta border border-borde bg-superficie p-3">
      <p className="text-xs text-texto-2">{titulo}</p>
      <p className="mt-1 text-xl font-semibold cifras">{valor}</p>
      <p className="mt-0.5 text-xs text-texto-2 cifras">{detalle}</p>
    </div>
  );
}

const tonoRitmo: Record<string, string> = {
  'En tiempo': 'text-exito',
  Atencion: 'text-aviso',
  Atrasado: 'text-peligro',
};
const barraRitmo: Record<string, string> = { 'En tiempo': 'bg-exito', Atencion: 'bg-aviso', Atrasado: 'bg-peligro' };

function TarjetaRitmo({ ritmo }: { ritmo: RitmoRecuperacion }) {
  const titulo = ritmo.estado === 'Atencion' ? 'ATENCIÓN' : ritmo.estado.toUpperCase();
  const color = tonoRitmo[ritmo.estado] ?? 'text-texto-2';
  const sinPlazo = ritmo.estado === 'Sin plazo';
  const porcentaje = reglas.avanceDelRitmo(ritmo.esperado, ritmo.recuperado);
  return (
    <Tarjeta className="p-4">
      <div className="flex items-baseline justify-between gap-2">
        <h3 className="text-sm font-semibold">
          Ritmo de recuperación: <span className={color}>{titulo}</span>
        </h3>
        {!sinPlazo && porcentaje !== null && <span className={`text-sm font-semibold cifras ${color}`}>{porcentaje}%</span>}
      </div>
      {sinPlazo ? (
        <p className="mt-2 text-sm text-texto-2">Define un plazo objetivo para evaluar si la recuperación va a tiempo.</p>
      ) : (
        <>
          <div className="mt-3 h-2 overflow-hidden rounded-full bg-superficie-2">
            {porcentaje !== null && <div className={`h-full ${barraRitmo[ritmo.estado] ?? 'bg-grafica-2'}`} style={{ width: `${Math.max(2, porcentaje)}%` }} />}
          </div>
          <dl className="mt-3 grid grid-cols-3 gap-2 text-xs cifras">
            <div>
              <dt className="text-texto-2">Esperado: </dt>
              <dd className="font-medium">{reglas.formatoMoneda(ritmo.esperado)}</dd>
            </div>
            <div>
              <dt className="text-texto-2">Recuperado: </dt>
              <dd className="font-medium">{reglas.formatoMoneda(ritmo.recuperado)}</dd>
            </div>
            <div>
              <dt className="text-texto-2">Dif.:</dt>
              <dd className={`font-medium ${ritmo.diferencia < 0 ? 'text-peligro' : 'text-exito'}`}>{reglas.formatoMoneda(ritmo.diferencia)}</dd>
            </div>
          </dl>
          <p className="mt-2 text-xs text-texto-2 cifras">
            {`Meta: ${reglas.fechaCorta(ritmo.fechaObjetivo)}`}
            {ritmo.fechaProyectada ? ` · Proyección: ${reglas.fechaCorta(ritmo.fechaProyectada)}` : ''}
          </p>
        </>
      )}
    </Tarjeta>
  );
}
