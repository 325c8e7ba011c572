// The credits of one client and how each one came about.
import type { CambioDeCredito, ClienteResumen, InicioDeCredito } from '../../common/nucleo';
import { Dialogo } from '../../common/ui/Dialogo';
import { reglas } from '../reglas';

interface Props {
  cliente: ClienteResumen | null;
  cambios: CambioDeCredito[];
  inicio: InicioDeCredito | null;
  alCerrar(): void;
}

export function DialogoCreditosCliente({ cliente, cambios, inicio, alCerrar }: Props) {
  const propios = cliente ? cambios.filter((c) => c.clienteId === cliente.id).reverse() : [];
  return (
    <Dialogo abierto={cliente != null} alCambiar={(v) => !v && alCerrar()} titulo="Créditos del cliente" descripcion={cliente ? `${cliente.nombre} · Folio ${cliente.id}` : undefined} ancho="max-w-lg">
      {cliente && inicio && (
        <div className="flex flex-col gap-3 text-sm">
          <p>
            {inicio.vigentes} crédito(s) vigente(s) con saldo.{' '}
            {inicio.origen === 'vigente'
              ? `El más antiguo inició el ${inicio.inicio}.`
              : `Inicio guardado en ficha: ${inicio.inicio ?? '—'}; no se identificó un préstamo vigente con saldo.`}
          </p>
          {propios.length === 0 ? (
            <p className="text-texto-2">No hay préstamos identificados en los registros disponibles.</p>
          ) : (
            <ul className="flex flex-col gap-2">
              {propios.map((c) => (
                <li key={c.prestamoId} className="rounded-control border border-borde p-3">
                  <div className="flex flex-wrap items-baseline justify-between gap-2">
                    <strong>{c.tipo}</strong>
                    <span className="text-xs text-texto-2 cifras">{c.fecha}</span>
                  </div>
                  <p className="text-xs text-texto-2">
                    Préstamo {c.prestamoId} · {c.estado}
                  </p>
                  <p className="cifras">
                    {c.tipo === 'Refinanciamiento' || c.tipo === 'Ajuste de saldo' ? 'Importe registrado' : 'Capital registrado'}: {reglas.formatoMoneda(c.capital)} · Total inicial:{' '}
                    {reglas.formatoMoneda(c.total)}
                  </p>
                  {c.nota && <p className="text-xs text-texto-2">{c.nota}</p>}
                </li>
              ))}
            </ul>
          )}
          <p className="text-xs text-texto-2">
            Las fechas son las de cada préstamo; las marcas no son pagos ni faltas. Los antecedentes importados o no disponibles para este usuario pueden impedir distinguir renovación de aumento.
          </p>
        </div>
      )}
    </Dialogo>
  );
}

