import { useState } from 'react';
import { claves } from '../../common/datos/claves';
import { llamar } from '../../common/datos/llamar';
import { PieDeOperacion } from '../../common/datos/PieDeOperacion';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { Dialogo } from '../../common/ui/Dialogo';
import { MENSAJE_ANOTAR } from './api';
import { TIPOS_GESTION, type Atrasado } from './tipos';

// "Anotar": a visit, call, WhatsApp message or note, with what the client said and a promised
// date; saved with the member's name and today's date, never edited afterwards.
export function DialogoAnotar({
  empresa,
  cliente,
  hoy,
  alCerrar,
}: {
  empresa: string;
  cliente: Atrasado;
  hoy: string;
  alCerrar(): void;
}) {
  const ejecutor = useEjecutorOperacion();
  const [tipo, setTipo] = useState<string>('Visita');
  const [nota, setNota] = useState('');
  const [compromiso, setCompromiso] = useState('');
  const notaVacia = nota.trim() === '';

  async function guardar() {
    const r = await ejecutor.ejecutar(
      (solicitud) =>
        llamar('gestion_cobro_anotar', {
          p_solicitud: solicitud,
          p_empresa: empresa,
          p_cliente: cliente.id,
          p_cobro: cliente.fecha_cobro ?? '',
          p_tipo: tipo,
          p_nota: notaVacia ? null : nota.trim(),
          p_compromiso: compromiso || null,
        }),
      { mensaje: MENSAJE_ANOTAR, exito: 'Anotado', recargar: [claves.atrasados(empresa), claves.dashboard(empresa)] },
    );
    if (r !== undefined) alCerrar();
  }

  return (
    <Dialogo
      abierto
      alCambiar={(v) => !v && alCerrar()}
      titulo={`Anotar · ${cliente.nombre}`}
      descripcion="Queda guardado con tu nombre y la fecha de hoy. No se puede borrar."
      bloqueado={ejecutor.bloqueado}
    >
      <fieldset disabled={ejecutor.bloqueado} className="flex flex-col gap-4">
        <div role="radiogroup" aria-label="Tipo de gestión" className="grid grid-cols-2 gap-2 sm:grid-cols-4">
          {TIPOS_GESTION.map((t) => (
            <button
              key={t.clave}
              type="button"
              role="radio"
              aria-checked={tipo === t.clave}
              onClick={() => setTipo(t.clave)}
              className={`h-10 rounded-control border text-sm font-medium ${
                tipo === t.clave ? 'border-acento bg-acento/10 text-acento' : 'border-borde text-texto-2 hover:bg-superficie-2'
              }`}
            >
              {t.etiqueta}
            </button>
          ))}
        </div>
        <div className="flex flex-col gap-1.5">
          <label htmlFor="anotar-nota" className="text-sm font-medium">
            ¿Qué dijo? {tipo !== 'Nota' && <span className="font-normal text-texto-2">(opcional)</span>}
          </label>
          <textarea
            id="anotar-nota"
            maxLength={300}
            rows={3}
            value={nota}
            onChange={(e) => setNota(e.target.value)}
            placeholder="Ej.: paga el viernes, no estaba, cambió de domicilio…"
            className="rounded-control border border-borde bg-superficie px-3 py-2 text-sm focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25"
          />
        </div>
        <div className="flex flex-col gap-1.5">
          <label htmlFor="anotar-compromiso" className="text-sm font-medium">
            Promete pagar el (opcional)
          </label>
          <input
            id="anotar-compromiso"
            type="date"
            min={hoy}
            value={compromiso}
            onChange={(e) => setCompromiso(e.target.value)}
            className="h-10 rounded-control border border-borde bg-superficie px-3 text-sm focus:border-acento focus:outline-none"
          />
        </div>
      </fieldset>
      <PieDeOperacion
        ejecutor={ejecutor}
        texto="Guardar"
        alEnviar={guardar}
        alReleer={alCerrar}
        deshabilitado={tipo === 'Nota' && notaVacia}
        cancelar={{ texto: 'Cancelar', alPulsar: alCerrar }}
      />
    </Dialogo>
  );
}
