import { useQuery } from '@tanstack/react-query';
import { claves } from '../common/datos/claves';
import { Dialogo } from '../common/ui/Dialogo';
import { reglas } from '../collection/atrasados/reglas';
import { nucleo } from '../common/nucleo';
import { cargarCobrosDia } from './api';

const diaCorto = (fecha: string) => (nucleo as unknown as { diasCortos: string[] }).diasCortos[(new Date(`${fecha}T12:00:00Z`).getUTCDay() + 6) % 7];

export function tituloDelDia(fecha: string): string {
  const d = diaCorto(fecha);
  return `${d.charAt(0).toUpperCase()}${d.slice(1)} ${reglas.fechaCorta(fecha)}`;
}
export { diaCorto };

// Who paid on a chosen day of the dashboard's chart.
export function DialogoCobrosDia({ empresa, fecha, cobrado, alCerrar }: { empresa: string; fecha: string; cobrado: number; alCerrar(): void }) {
  const cobros = useQuery({ queryKey: claves.dashboard(empresa, 'dia', fecha), queryFn: () => cargarCobrosDia(empresa, fecha), retry: false });
  const suma = cobros.data ? cobros.data.reduce((s, c) => s + Math.round(c.monto * 100), 0) / 100 : cobrado;
  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo={tituloDelDia(fecha)}>
      <div className="-mt-2 mb-3 flex items-baseline justify-between gap-2 text-sm">
        <span className="text-texto-2">
          {cobros.isPending ? 'Cargando cobros…' : cobros.data ? `${cobros.data.length} pago(s) registrado(s) ese día.` : ''}
        </span>
        <strong className="cifras">{reglas.formatoMoneda(suma)}</strong>
      </div>
      {cobros.error ? (
        <p className="text-sm text-peligro">{cobros.error.message}</p>
      ) : cobros.data && cobros.data.length === 0 ? (
        <p className="text-sm text-texto-2">Sin pagos registrados ese día.</p>
      ) : (
        <ul aria-label="Pagos del día" className="flex flex-col divide-y divide-borde">
          {(cobros.data ?? []).map((c) => (
            <li key={c.id} className="flex justify-between gap-2 py-1.5 text-sm">
              <span className="truncate">{c.nombre}</span>
              <span className="cifras">{reglas.formatoMoneda(c.monto)}</span>
            </li>
          ))}
        </ul>
      )}
    </Dialogo>
  );
}
