// "Resumen": the whole history as the rules read it.
import { ChevronDown } from 'lucide-react';
import type { ReactNode } from 'react';
import type { ResumenDelAnalisis } from '../../common/nucleo';
import { Bloque, Chip, Mosaicos } from './piezas';
import { TextoDeRespuesta } from './Respuesta';

function Plegable({ titulo, children }: { titulo: string; children: ReactNode }) {
  return (
    <details className="group rounded-tarjeta border border-borde bg-superficie p-4">
      <summary className="flex cursor-pointer list-none items-center justify-between gap-2 text-sm font-semibold">
        {titulo}
        <ChevronDown className="size-4 transition-transform group-open:rotate-180" aria-hidden />
      </summary>
      <div className="mt-3">{children}</div>
    </details>
  );
}

export function PestanaResumen({ resumen }: { resumen: ResumenDelAnalisis }) {
  const ev = resumen.evaluacion;
  const porcentaje = Math.max(0, Math.min(100, resumen.porcentajePagos));
  const conRegistros = ev.historial.registros > 0;
  return (
    <div className="flex flex-col gap-3">
      <Bloque titulo="Lectura del historial">
        <p className="text-base font-semibold">{resumen.perfil}</p>
        <div className="mt-1 flex flex-wrap items-center gap-2 text-sm text-texto-2">
          <span className="cifras">{resumen.lectura}</span>
          {resumen.importado && <Chip tono="neutro">Incluye historial importado</Chip>}
        </div>
      </Bloque>
      <Mosaicos mosaicos={resumen.mosaicos} />
      <div className="grid gap-3 md:grid-cols-2">
        <Bloque titulo="Constancia registrada">
          <p className="text-2xl font-semibold cifras">
            {resumen.constancia} <span className="text-sm font-normal text-texto-2">marcas de pago</span>
          </p>
          <div className="mt-2 flex h-2 overflow-hidden rounded-full bg-superficie-2" aria-hidden>
            {conRegistros && (
              <>
                <div className="bg-exito" style={{ width: `${porcentaje}%` }} />
                <div className="bg-peligro" style={{ width: `${100 - porcentaje}%` }} />
              </>
            )}
          </div>
          <p className="mt-2 text-sm cifras">
            {resumen.pagos} · {resumen.faltas}
          </p>
          <p className="mt-1 text-xs text-texto-2">{resumen.notaConstancia}</p>
        </Bloque>
        <Bloque titulo="Referencias del historial">
          <dl className="grid grid-cols-2 gap-2 text-sm">
            <div>
              <dt className="text-xs text-texto-2">Abono habitual · mediana</dt>
              <dd className="font-semibold cifras">{resumen.abonoHabitual}</dd>
            </div>
            <div>
              <dt className="text-xs text-texto-2">Mayor racha de faltas</dt>
              <dd className="font-semibold cifras">{resumen.mayorRacha}</dd>
            </div>
          </dl>
          <p className="mt-2 text-xs text-texto-2">{resumen.notaReferencias}</p>
        </Bloque>
      </div>
      {resumen.evolucion.length > 0 && (
        <Bloque titulo="Evolución reciente">
          <div className="grid gap-2 md:grid-cols-2">
            {resumen.evolucion.map((caja) => (
              <div key={caja.titulo} className="rounded-control border border-borde p-3">
                <p className="text-xs font-semibold text-texto-2">{caja.titulo}</p>
                <div className="mt-2 flex h-6 items-end gap-1">
                  {caja.marcas.map((m, i) => (
                    <span key={i} title={m.ayuda} aria-label={m.ayuda} className={`h-full w-4 rounded-sm ${m.falta ? 'bg-peligro' : 'bg-exito'}`} />
                  ))}
                </div>
                <p className="mt-1 text-xs text-texto-2 cifras">{caja.resumen}</p>
              </div>
            ))}
          </div>
        </Bloque>
      )}
      {resumen.periodos.length > 0 && (
        <Bloque titulo="Evolución del crédito actual">
          <p className="text-xs text-texto-2">{resumen.notaCredito}</p>
          <ul className="mt-2 grid grid-cols-2 gap-2 md:grid-cols-3">
            {resumen.periodos.map((p) => (
              <li key={p.fecha} className="rounded-control border border-borde px-3 py-2">
                <p className="text-xs text-texto-2 cifras">{p.fecha}</p>
                <p className="font-semibold cifras">{p.diferencia}</p>
              </li>
            ))}
          </ul>
        </Bloque>
      )}
      <Plegable titulo="Interpretación y alcance de los datos">
        <TextoDeRespuesta texto={ev.explicacion} />
        <ul className="mt-3 list-disc pl-5 text-xs text-texto-2">
          {ev.observaciones.map((o) => (
            <li key={o}>{o}</li>
          ))}
        </ul>
      </Plegable>
      {ev.limitaciones.length > 0 && (
        <Plegable titulo="Qué falta para comparar contra las cuotas pactadas">
          <ul className="list-disc pl-5 text-sm text-texto-2">
            {ev.limitaciones.map((l) => (
              <li key={l}>{l}</li>
            ))}
          </ul>
        </Plegable>
      )}
    </div>
  );
}
