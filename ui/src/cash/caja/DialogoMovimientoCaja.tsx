// "Movimiento de caja": an expense, a withdrawal or a fund put into the box, recorded into
// the member's current shift. Shared by the shift screen and the finance screen.
import { useEffect, useId, useRef, useState } from 'react';
import { Boton } from '../../common/ui/Boton';
import { Dialogo } from '../../common/ui/Dialogo';
import { Girador } from '../../common/ui/Girador';
import { Alerta } from '../../common/ui/Alerta';
import { llamar } from '../../common/datos/llamar';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { nucleo } from '../../common/nucleo';
import type { Empresa } from '../../session/tipos';
import { recargasDeCaja, useTiposGasto } from '../api/consultas';
import { reglasCaja, TIPOS_DE_MOVIMIENTO, type TipoMovimiento } from '../reglas';

const PLACEHOLDER_MOTIVO: Record<TipoMovimiento, string> = {
  Gasto: 'Ej. Gasolina de la moto',
  Retiro: 'Ej. Retiro del dueño',
  Fondo: 'Ej. Para prestar',
};

const eleccion = (activo: boolean) =>
  `rounded-control border px-3 py-2 text-sm font-medium transition-colors disabled:opacity-60 ${
    activo ? 'border-acento bg-acento text-sobre-acento' : 'border-borde bg-superficie text-texto hover:bg-superficie-2'
  }`;

function Contenido({ empresa, alTerminar, alBloquear }: { empresa: Empresa; alTerminar(): void; alBloquear(b: boolean): void }) {
  const op = useEjecutorOperacion();
  useEffect(() => alBloquear(op.bloqueado), [op.bloqueado, alBloquear]);
  const tipos = useTiposGasto(empresa.id);
  const formas = empresa.formasPago.length ? empresa.formasPago : ['Efectivo'];
  const [tipo, setTipo] = useState<TipoMovimiento>('Gasto');
  const [categoria, setCategoria] = useState<string | null>(null);
  const [monto, setMonto] = useState('');
  const [forma, setForma] = useState(formas.includes('Efectivo') ? 'Efectivo' : formas[0]);
  const [motivo, setMotivo] = useState('');
  const [aviso, setAviso] = useState<string | null>(null);
  const idMonto = useId();
  const idMotivo = useId();
  const campoMonto = useRef<HTMLInputElement>(null);
  // A refusal shown under the form goes away as soon as the member changes something.
  useEffect(() => setAviso(null), [tipo, categoria, monto, motivo]);
  useEffect(() => campoMonto.current?.focus(), []);

  async function guardar() {
    const importe = nucleo.leerImporte(monto);
    const error = reglasCaja.comprobarMovimientoCaja(tipo, importe, tipo === 'Gasto' ? categoria : null, motivo);
    setAviso(error);
    if (error || importe === null) return;
    const redondo = nucleo.redondear(importe);
    const r = await op.ejecutar(
      (solicitud) =>
        llamar('caja_registrar', {
          p_solicitud: solicitud,
          p_empresa: empresa.id,
          p_tipo: tipo,
          p_forma: forma,
          p_monto: redondo,
          p_categoria: tipo === 'Gasto' ? categoria : null,
          p_motivo: motivo.trim() || null,
        }),
      {
        mensaje: 'No se pudo registrar en caja. Revisa tu conexión e inténtalo de nuevo.',
        recargar: recargasDeCaja(empresa.id),
        exito: `${tipo} de ${nucleo.formatoMoneda(redondo)} registrado.`,
      },
    );
    if (r !== undefined) alTerminar();
  }

  const bloqueado = op.bloqueado;
  return (
    <form
      className="flex flex-col gap-4"
      onSubmit={(e) => {
        e.preventDefault();
        void guardar();
      }}
    >
      <div className="flex flex-col gap-2">
        <div role="group" aria-label="Tipo de movimiento" className="grid grid-cols-3 gap-2">
          {TIPOS_DE_MOVIMIENTO.map((t) => (
            <button key={t} type="button" aria-pressed={tipo === t} disabled={bloqueado} className={eleccion(tipo === t)} onClick={() => setTipo(t)}>
              {t}
            </button>
          ))}
        </div>
        <p className="text-xs text-texto-2">{reglasCaja.ayudaDeMovimientoCaja(tipo)}</p>
      </div>

      {tipo === 'Gasto' && (
        <div className="flex flex-col gap-1.5">
          <span className="text-sm font-medium">Tipo de gasto</span>
          {tipos.isLoading ? (
            <Girador etiqueta="Cargando tipos de gasto" />
          ) : tipos.isError ? (
            <p className="text-sm text-peligro">{tipos.error.message}</p>
          ) : tipos.data?.length ? (
            <div role="group" aria-label="Tipo de gasto" className="flex flex-wrap gap-2">
              {tipos.data.map((t) => (
                <button key={t} type="button" aria-pressed={categoria === t} disabled={bloqueado} className={eleccion(categoria === t)} onClick={() => setCategoria(t)}>
                  {t}
                </button>
              ))}
            </div>
          ) : (
            <p className="text-sm text-texto-2">El negocio no tiene tipos de gasto. El administrador los agrega en Caja / Finanzas.</p>
          )}
        </div>
      )}

      <div className="flex flex-col gap-1.5">
        <label htmlFor={idMonto} className="text-sm font-medium">
          Monto ($)
        </label>
        <input
          id={idMonto}
          ref={campoMonto}
          inputMode="decimal"
          autoComplete="off"
          value={monto}
          disabled={bloqueado}
          onChange={(e) => setMonto(e.target.value)}
          className="h-11 rounded-control border border-borde bg-superficie px-3 text-lg cifras focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25 disabled:opacity-60"
        />
      </div>

      {formas.length > 1 && (
        <div role="group" aria-label="Forma de pago" className="flex flex-wrap gap-2">
          {formas.map((f) => (
            <button key={f} type="button" aria-pressed={forma === f} disabled={bloqueado} className={eleccion(forma === f)} onClick={() => setForma(f)}>
              {f}
            </button>
          ))}
        </div>
      )}

      <div className="flex flex-col gap-1.5">
        <label htmlFor={idMotivo} className="text-sm font-medium">
          Motivo{tipo === 'Gasto' ? ' (opcional)' : ''}
        </label>
        <textarea
          id={idMotivo}
          rows={2}
          value={motivo}
          disabled={bloqueado}
          placeholder={PLACEHOLDER_MOTIVO[tipo]}
          onChange={(e) => setMotivo(e.target.value)}
          className="rounded-control border border-borde bg-superficie px-3 py-2 text-sm focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25 disabled:opacity-60"
        />
      </div>

      <Alerta texto={aviso ?? op.error} />
      <div className="flex justify-end gap-2">
        <Boton variante="secundario" disabled={op.enviando || op.incierto} onClick={alTerminar}>
          Cancelar
        </Boton>
        <Boton type="submit" ocupado={op.enviando}>
          {op.incierto ? 'Reintentar' : 'Guardar'}
        </Boton>
      </div>
    </form>
  );
}

export function DialogoMovimientoCaja({ empresa, abierto, alCambiar }: { empresa: Empresa; abierto: boolean; alCambiar(abierto: boolean): void }) {
  // The dialog cannot be closed while saving, nor while the answer of a save is unknown.
  const [bloqueado, setBloqueado] = useState(false);
  return (
    <Dialogo
      abierto={abierto}
      alCambiar={(v) => {
        if (!v) setBloqueado(false);
        alCambiar(v);
      }}
      bloqueado={bloqueado}
      titulo="Movimiento de caja"
      descripcion="Entra en tu corte de caja. Si te equivocas, el administrador lo anula con motivo."
    >
      {abierto && (
        <Contenido
          empresa={empresa}
          alBloquear={setBloqueado}
          alTerminar={() => {
            setBloqueado(false);
            alCambiar(false);
          }}
        />
      )}
    </Dialogo>
  );
}
