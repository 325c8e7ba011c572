// The conditions of a credit with a live preview; shared by registration and new credits.
import { useMemo } from 'react';
import { Campo } from '../../common/ui/Campo';
import { reglas, type FormularioCredito as Credito } from '../reglas';
import { Seccion, Selector } from './piezas';

interface Props {
  valor: Credito;
  alCambiar(valor: Credito): void;
  deshabilitado?: boolean;
}

function ayudaEntrega(entrega: string): string {
  if (entrega === 'Mercancía') return 'Se entregó producto de la tienda: no sale dinero de la caja.';
  if (entrega) return `El capital sale de la caja (${entrega.toLowerCase()}) y se resta en tu corte.`;
  return 'El capital que sale en efectivo o transferencia se resta en tu corte de caja.';
}

export function FormularioCredito({ valor, alCambiar, deshabilitado }: Props) {
  const vista = useMemo(() => reglas.vistaPreviaCredito(valor), [valor]);
  const campo = (clave: keyof Credito) => ({
    value: valor[clave],
    disabled: deshabilitado,
    onChange: (e: { target: { value: string } }) => alCambiar({ ...valor, [clave]: e.target.value }),
  });
  const frecuencias = reglas.frecuenciasPago.map((o) => ({ valor: o.valor, etiqueta: o.etiqueta }));
  const conInteres = valor.interesTipo !== 'Sin interes';
  const conMora = valor.moraTipo !== 'Sin mora';
  return (
    <div className="flex flex-col gap-5">
      <div className="grid gap-3 sm:grid-cols-2">
        <Campo etiqueta="Fecha del crédito" type="date" required {...campo('fecha')} />
        <Selector etiqueta="Frecuencia de pago" opciones={frecuencias} {...campo('frecuencia')} />
        <Campo etiqueta="Capital prestado ($)" inputMode="decimal" placeholder="0.00" required autoComplete="off" {...campo('capital')} />
        <Campo etiqueta="Pago mínimo por cobro ($)" inputMode="decimal" ayuda="Opcional" autoComplete="off" {...campo('pagoMinimo')} />
      </div>
      <Seccion titulo="Interés">
        <div className="grid gap-3 sm:grid-cols-3">
          <Selector etiqueta="Tipo" opciones={reglas.tiposInteres} {...campo('interesTipo')} />
          {conInteres && (
            <Campo
              etiqueta={valor.interesTipo === 'Monto fijo' ? 'Monto ($)' : 'Porcentaje (%)'}
              placeholder={valor.interesTipo === 'Monto fijo' ? 'Ej. 400.00' : 'Ej. 5'}
              inputMode="decimal"
              autoComplete="off"
              {...campo('interesValor')}
            />
          )}
          {valor.interesTipo === 'Porcentaje periodico' && <Selector etiqueta="Se cobra cada" opciones={frecuencias} {...campo('interesFrecuencia')} />}
        </div>
      </Seccion>
      <Seccion titulo="Mora por falta">
        <div className="grid gap-3 sm:grid-cols-3">
          <Selector etiqueta="Tipo" opciones={reglas.tiposMora} {...campo('moraTipo')} />
          {conMora && (
            <Campo
              etiqueta={valor.moraTipo === 'Monto fijo' ? 'Monto ($)' : 'Porcentaje del saldo (%)'}
              placeholder={valor.moraTipo === 'Monto fijo' ? 'Ej. 50.00' : 'Ej. 3'}
              inputMode="decimal"
              autoComplete="off"
              {...campo('moraValor')}
            />
          )}
        </div>
      </Seccion>
      <div role="radiogroup" aria-label="¿Cómo lo entregaste?" className="flex flex-col gap-2">
        <p className="text-sm font-medium" aria-hidden>
          ¿Cómo lo entregaste? <span className="text-peligro">*</span>
        </p>
        <div className="grid grid-cols-3 gap-2">
          {reglas.formasEntrega.map((o) => (
            <button
              key={o.valor}
              type="button"
              role="radio"
              aria-checked={valor.entrega === o.valor}
              disabled={deshabilitado}
              onClick={() => alCambiar({ ...valor, entrega: o.valor })}
              className="h-10 rounded-control border border-borde bg-superficie text-sm font-medium hover:bg-superficie-2 aria-checked:border-acento aria-checked:bg-acento-suave aria-checked:text-acento disabled:opacity-60"
            >
              {o.etiqueta}
            </button>
          ))}
        </div>
        <p className="text-xs text-texto-2">{ayudaEntrega(valor.entrega)}</p>
      </div>
      <Campo
        etiqueta="Plazo objetivo (periodos)"
        inputMode="numeric"
        placeholder={vista.plazoSugerido > 0 ? String(vista.plazoSugerido) : 'Ej. 20'}
        ayuda={vista.plazoSugerido > 0 ? `Si lo dejas vacío: ${vista.plazoSugerido} periodos (total ÷ pago mínimo).` : 'Opcional.'}
        autoComplete="off"
        value={valor.plazo}
        disabled={deshabilitado}
        onChange={(e) => alCambiar({ ...valor, plazo: reglas.soloDigitos(e.target.value) })}
      />
      <dl className="grid grid-cols-3 gap-2 rounded-tarjeta bg-superficie-2 p-3 text-sm cifras" aria-label="Vista previa del crédito">
        <div>
          <dt className="text-xs text-texto-2">Capital</dt>
          <dd className="font-semibold">{reglas.formatoMoneda(vista.capital)}</dd>
        </div>
        <div>
          <dt className="text-xs text-texto-2">Interés inicial</dt>
          <dd className="font-semibold">{reglas.formatoMoneda(vista.interes)}</dd>
        </div>
        <div>
          <dt className="text-xs text-texto-2">Total a cobrar</dt>
          <dd className="font-semibold">{reglas.formatoMoneda(vista.total)}</dd>
          {vista.periodico && <dd className="text-xs text-texto-2">+ cargos periódicos sobre el saldo</dd>}
        </div>
      </dl>
    </div>
  );
}
