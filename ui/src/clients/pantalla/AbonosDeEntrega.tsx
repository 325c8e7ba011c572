// "Abono al entregar el crédito": the delivery payments received in the current collection
// period, each opening its record. Shown in the client file and in the client's history.
import type { AbonoDeEntrega } from '../../common/nucleo';
import { Boton } from '../../common/ui/Boton';
import { reglas } from '../reglas';

export function AbonosDeEntrega({ abonos, alVer }: { abonos: AbonoDeEntrega[]; alVer?(registro: number): void }) {
  if (abonos.length === 0) return null;
  return (
    <section aria-labelledby="abonos-entrega" className="rounded-tarjeta border border-borde bg-superficie p-4">
      <h3 id="abonos-entrega" className="text-sm font-semibold">
        Abono al entregar el crédito
      </h3>
      <ul className="mt-2 flex flex-col gap-2">
        {abonos.map((a) => (
          <li key={a.id} className="flex flex-wrap items-center justify-between gap-2">
            <div>
              <p className="text-sm cifras">
                <strong>{reglas.formatoMoneda(a.monto)}</strong> · {reglas.fechaCorta(a.fecha)}
              </p>
              <p className="text-xs text-texto-2">{a.nota}</p>
            </div>
            {alVer && (
              <Boton variante="secundario" className="h-8" onClick={() => alVer(a.id)}>
                Ver abono
              </Boton>
            )}
          </li>
        ))}
      </ul>
    </section>
  );
}
