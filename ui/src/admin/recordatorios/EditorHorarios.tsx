import { useState } from 'react';
import { toast } from 'sonner';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { cargarPreferencias, guardarPreferencias, reglas } from './preferencias';

// How many reminders a day, at which hours and with which sound; applied when saved.
export function EditorHorarios() {
  const [valor, setValor] = useState(cargarPreferencias);
  const [error, setError] = useState<string | null>(null);
  const guardar = () => {
    try {
      guardarPreferencias(valor);
      setValor(cargarPreferencias());
      setError(null);
      toast.success('Horarios y sonido guardados en este dispositivo.');
    } catch (e) {
      setError(e instanceof Error && e.message ? e.message : 'No se pudieron guardar los horarios.');
    }
  };
  return (
    <div role="group" aria-label="Horarios de recordatorios" className="flex flex-col gap-3">
      <label className="flex items-center justify-between gap-2 text-sm">
        Avisos al día
        <select
          value={valor.horarios.length}
          onChange={(e) => {
            setValor({ ...valor, horarios: reglas.ajustarCantidad(valor.horarios, Number(e.target.value)) });
            setError(null);
          }}
          className="h-9 rounded-control border border-borde bg-superficie px-2"
        >
          {Array.from({ length: 24 }, (_, i) => i + 1).map((n) => (
            <option key={n} value={n}>{`${n} ${n === 1 ? 'aviso' : 'avisos'}`}</option>
          ))}
        </select>
      </label>
      <div className="grid grid-cols-2 gap-2 sm:grid-cols-3">
        {valor.horarios.map((h, i) => (
          <input
            key={i}
            type="time"
            step={60}
            aria-label={`Hora del aviso ${i + 1}`}
            value={h}
            onChange={(e) => setValor({ ...valor, horarios: valor.horarios.map((x, j) => (j === i ? e.target.value : x)) })}
            className="h-9 rounded-control border border-borde bg-superficie px-2 text-sm"
          />
        ))}
      </div>
      <p className="text-xs text-texto-2">Horarios en la zona del negocio. Puedes elegir de 1 a 24 avisos, con horas distintas. Se aplican al guardar.</p>
      <label className="flex items-center justify-between gap-2 text-sm">
        Sonido del aviso
        <select value={valor.sonido} onChange={(e) => setValor({ ...valor, sonido: e.target.value })} className="h-9 rounded-control border border-borde bg-superficie px-2">
          <option value="llamada">Tono de llamada · hasta 30 segundos</option>
          <option value="normal">Notificación normal</option>
        </select>
      </label>
      <p className="text-xs text-texto-2">El tono largo se detiene al abrir o descartar el aviso. Se respetan el volumen, silencio y No molestar del teléfono.</p>
      <Alerta texto={error} />
      <Boton variante="secundario" onClick={guardar}>
        Guardar horarios y sonido
      </Boton>
    </div>
  );
}
