import { ArrowDown, ArrowUp, Plus, Trash2 } from 'lucide-react';
import { useEffect, useMemo, useState, type FormEvent } from 'react';
import { toast } from 'sonner';
import { nucleo } from '../../common/nucleo';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Campo } from '../../common/ui/Campo';
import { Dialogo } from '../../common/ui/Dialogo';
import type { Ajustes } from '../api';
import { textoDeError, useAjustes, useGuardarAjustes } from '../datos';
import { Cargando, Selector, TarjetaAdmin, diasParaElegir } from '../piezas';
import { reglas } from '../reglas';
import { TarjetaRecordatorios } from '../recordatorios/TarjetaRecordatorios';
import { DialogoImpresion } from '../../tickets/DialogoImpresion';

export const MAXIMO_FORMAS = 10;

interface Formulario {
  diaCobro: number;
  inicio: number;
  cierre: string;
  formas: string[];
  pago: string;
  codigoPais: string;
  moneda: string;
  zona: string;
}

function formularioDe(a: Ajustes): Formulario {
  return {
    diaCobro: a.dia_cobro,
    inicio: a.periodo_inicio,
    cierre: a.cierre_hora,
    formas: [...a.formas_pago],
    pago: String(a.pago_sugerido),
    codigoPais: a.codigo_pais ?? '',
    moneda: a.moneda,
    zona: a.zona_horaria,
  };
}

function EditorFormas({ formas, alCambiar, bloqueado }: { formas: string[]; alCambiar(f: string[]): void; bloqueado: boolean }) {
  const mover = (i: number, j: number) => {
    const f = [...formas];
    [f[i], f[j]] = [f[j], f[i]];
    alCambiar(f);
  };
  const boton = 'inline-flex size-9 items-center justify-center rounded-control border border-borde text-texto-2 hover:bg-superficie-2 disabled:opacity-40';
  return (
    <TarjetaAdmin
      titulo="Formas de pago"
      descripcion="Con una sola, no se pregunta al cobrar. En el cierre de turno el efectivo se cuenta y las demás se confirman."
    >
      <ol className="flex flex-col gap-2">
        {formas.map((f, i) => (
          <li key={i} className="flex items-center gap-2">
            <input
              aria-label={`Forma de pago ${i + 1}`}
              maxLength={30}
              value={f}
              disabled={bloqueado}
              onChange={(e) => alCambiar(formas.map((x, k) => (k === i ? e.target.value : x)))}
              className="h-10 min-w-0 flex-1 rounded-control border border-borde bg-superficie px-3 text-sm focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25"
            />
            {i > 0 && (
              <button type="button" className={boton} aria-label="Subir" title="Subir" disabled={bloqueado} onClick={() => mover(i, i - 1)}>
                <ArrowUp className="size-4" aria-hidden />
              </button>
            )}
            {i < formas.length - 1 && (
              <button type="button" className={boton} aria-label="Bajar" title="Bajar" disabled={bloqueado} onClick={() => mover(i, i + 1)}>
                <ArrowDown className="size-4" aria-hidden />
              </button>
            )}
            {formas.length > 1 && (
              <button
                type="button"
                className={`${boton} hover:text-peligro`}
                aria-label="Quitar"
                title="Quitar"
                disabled={bloqueado}
                onClick={() => alCambiar(formas.filter((_, k) => k !== i))}
              >
                <Trash2 className="size-4" aria-hidden />
              </button>
            )}
          </li>
        ))}
      </ol>
      <div className="mt-3 flex flex-wrap items-center gap-3">
        <Boton
          variante="secundario"
          icono={<Plus className="size-4" aria-hidden />}
          disabled={bloqueado || formas.length >= MAXIMO_FORMAS}
          onClick={() => alCambiar([...formas, ''])}
        >
          Agregar forma de pago
        </Boton>
        <p className="text-xs text-texto-2">Quitar una forma de pago no cambia los cobros que ya se hicieron con ella.</p>
      </div>
    </TarjetaAdmin>
  );
}

// The daily reminders card of this device lives in ./recordatorios (the reminders module):
// it takes this place in the tab, with the ticket-printing settings button in its row.
function LugarDeRecordatorios() {
  return <TarjetaRecordatorios extra={<DialogoImpresion />} />;
}

export function PestanaCobranza() {
  const { data: ajustes, isLoading, error: errorCarga } = useAjustes();
  if (isLoading) return <Cargando texto="Cargando ajustes…" />;
  if (!ajustes) return <Alerta texto={textoDeError(errorCarga, 'No se pudieron cargar los ajustes.')} />;
  return <FormularioCobranza ajustes={ajustes} />;
}

function FormularioCobranza({ ajustes }: { ajustes: Ajustes }) {
  const { guardar, guardando, error: errorGuardado } = useGuardarAjustes();
  const [f, setF] = useState<Formulario>(() => formularioDe(ajustes));
  const [error, setError] = useState<string | null>(null);
  const [confirmar, setConfirmar] = useState<Record<string, unknown> | null>(null);
  // A successful save (or any new reading) shows the stored values.
  useEffect(() => setF(formularioDe(ajustes)), [ajustes]);
  const dias = nucleo.diasSemana;
  const opcionesDias = useMemo(() => diasParaElegir(dias), [dias]);
  const ultimo = (f.inicio + 6) % 7;
  const fijar = <K extends keyof Formulario>(k: K, v: Formulario[K]) => {
    setError(null);
    setF((x) => ({ ...x, [k]: v }));
  };

  const guardarCambios = async (cambios: Record<string, unknown>) => {
    const nuevo = await guardar(cambios, 'Cambios guardados.');
    if (nuevo && (nuevo.clientes_reacomodados ?? 0) > 0)
      toast.success(`Se movió el próximo cobro de ${nuevo.clientes_reacomodados} cliente(s) al nuevo día.`);
    return nuevo;
  };

  const enviar = async (e: FormEvent) => {
    e.preventDefault();
    const pago = nucleo.leerImporte(f.pago);
    const formas = f.formas.map((x) => x.trim());
    const fallo = reglas.validarPagoSugerido(pago) ?? reglas.validarFormasPago(formas) ?? reglas.validarCierreHora(f.cierre);
    if (fallo) {
      setError(fallo);
      return;
    }
    const cambios = {
      dia_cobro: f.diaCobro,
      periodo_inicio: f.inicio,
      cierre_hora: f.cierre,
      formas_pago: formas,
      pago_sugerido: pago,
      codigo_pais: f.codigoPais.trim(),
      zona_horaria: f.zona,
      moneda: f.moneda,
    };
    if (f.diaCobro !== ajustes.dia_cobro || f.inicio !== ajustes.periodo_inicio || f.cierre !== ajustes.cierre_hora) {
      setConfirmar(cambios);
      return;
    }
    await guardarCambios(cambios);
  };

  const pendiente = ajustes.cambio_pendiente;
  const bloqueado = guardando;
  return (
    <form onSubmit={enviar} className="flex flex-col gap-4" noValidate>
      <TarjetaAdmin titulo="Semana de cobro">
        <p className="mb-3 text-sm text-texto-2">
          {`Periodo de hoy: del ${nucleo.fechaCorta(ajustes.periodo_actual.desde)} al ${nucleo.fechaCorta(ajustes.periodo_actual.hasta)}, con cobro el ${nucleo.fechaCorta(ajustes.periodo_actual.cobro)}.`}
        </p>
        <div className="grid gap-3 md:grid-cols-3">
          <Selector etiqueta="Día de cobro" opciones={opcionesDias} value={f.diaCobro} disabled={bloqueado} onChange={(e) => fijar('diaCobro', Number(e.target.value))} />
          <Selector etiqueta="El periodo empieza el" opciones={opcionesDias} value={f.inicio} disabled={bloqueado} onChange={(e) => fijar('inicio', Number(e.target.value))} />
          <Campo
            etiqueta={`Cierre automático (el ${dias[ultimo]})`}
            type="time"
            required
            value={f.cierre}
            disabled={bloqueado}
            onChange={(e) => fijar('cierre', e.target.value)}
            ayuda="A esa hora se marcan las faltas de quien no pagó."
          />
        </div>
        <p className="mt-3 text-sm">
          Se recibe en el periodo de <strong>{reglas.textoPeriodo(f.inicio, f.cierre)}</strong>.{' '}
          {`Los pagos de ese periodo cuentan para el cobro del ${dias[f.diaCobro]}.`}
        </p>
        {pendiente && (
          <p className="mt-2 rounded-control bg-info-suave px-3 py-2 text-sm text-info">
            {`Cambio programado: hasta el ${nucleo.fechaCorta(pendiente.desde)} sigue el periodo de ${reglas.textoPeriodo(pendiente.periodo_inicio_hoy, pendiente.cierre_hora_hoy)}. Desde ese día empieza el nuevo.`}
          </p>
        )}
      </TarjetaAdmin>

      <EditorFormas formas={f.formas} alCambiar={(x) => fijar('formas', x)} bloqueado={bloqueado} />

      <TarjetaAdmin titulo="Otros ajustes">
        <div className="grid gap-3 md:grid-cols-2">
          <Campo
            etiqueta="Pago sugerido"
            inputMode="decimal"
            value={f.pago}
            disabled={bloqueado}
            onChange={(e) => fijar('pago', e.target.value)}
            ayuda={`Lo que se propone cobrar si el cliente no tiene pago mínimo ni pagos anteriores (hoy ${nucleo.formatoMoneda(ajustes.pago_sugerido)}).`}
          />
          <Campo
            etiqueta="Clave de país para WhatsApp"
            inputMode="numeric"
            maxLength={4}
            value={f.codigoPais}
            disabled={bloqueado}
            onChange={(e) => fijar('codigoPais', e.target.value.replace(/\D/g, ''))}
            ayuda="México: 52. Se agrega a los teléfonos de 10 dígitos."
          />
          <Selector
            etiqueta="Moneda"
            opciones={nucleo.monedas.map((m) => ({ valor: m.codigo, etiqueta: `${m.bandera} ${m.nombre}` }))}
            value={f.moneda}
            disabled={bloqueado}
            onChange={(e) => fijar('moneda', e.target.value)}
          />
          <Selector etiqueta="Zona horaria" opciones={reglas.opcionesZona(ajustes.zona_horaria)} value={f.zona} disabled={bloqueado} onChange={(e) => fijar('zona', e.target.value)} />
        </div>
      </TarjetaAdmin>

      <LugarDeRecordatorios />

      <div className="flex flex-col gap-2">
        <Alerta texto={error ?? errorGuardado} />
        <div>
          <Boton type="submit" ocupado={guardando}>
            Guardar ajustes
          </Boton>
        </div>
      </div>

      <Dialogo
        abierto={confirmar !== null}
        alCambiar={(v) => !v && setConfirmar(null)}
        titulo="¿Cambiar la semana de cobro?"
        bloqueado={guardando}
      >
        <div className="flex flex-col gap-3 text-sm">
          {f.diaCobro !== ajustes.dia_cobro && (
            <p>
              El día de cobro pasa al <strong>{dias[f.diaCobro]}</strong> desde ahora. El próximo cobro de cada cliente se mueve a ese día dentro de su
              mismo periodo.
            </p>
          )}
          {(f.inicio !== ajustes.periodo_inicio || f.cierre !== ajustes.cierre_hora) && (
            <p>
              El periodo será de <strong>{reglas.textoPeriodo(f.inicio, f.cierre)}</strong>.{' '}
              {`Empieza al terminar el periodo actual, que acaba el ${nucleo.fechaCorta(ajustes.periodo_actual.hasta)}; el de hoy no cambia.`}
            </p>
          )}
          <div className="mt-2 flex justify-end gap-2">
            <Boton variante="secundario" disabled={guardando} onClick={() => setConfirmar(null)}>
              Cancelar
            </Boton>
            <Boton
              ocupado={guardando}
              onClick={async () => {
                if (!confirmar) return;
                await guardarCambios(confirmar);
                setConfirmar(null);
              }}
            >
              Sí, cambiar
            </Boton>
          </div>
        </div>
      </Dialogo>
    </form>
  );
}
