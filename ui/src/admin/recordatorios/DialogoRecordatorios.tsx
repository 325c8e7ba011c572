import { useState } from 'react';
import { Bell, BellOff } from 'lucide-react';
import { Boton } from '../../common/ui/Boton';
import { Dialogo } from '../../common/ui/Dialogo';
import { EditorHorarios } from './EditorHorarios';
import { Interruptor } from './Interruptor';
import { activarRecordatorios, probarAviso, recordatoriosActivados } from './preferencias';

// The bell of the late list: the same schedule editor with today's pending count.
export function DialogoRecordatorios({ pendientesHoy, pendientes }: { pendientesHoy: number; pendientes: number }) {
  const [abierto, setAbierto] = useState(false);
  const [activos, setActivos] = useState(recordatoriosActivados);
  return (
    <>
      <Boton
        variante="secundario"
        aria-label="Recordatorios diarios"
        title="Recordatorios diarios"
        icono={activos ? <Bell className="size-4" aria-hidden /> : <BellOff className="size-4" aria-hidden />}
        onClick={() => setAbierto(true)}
      />
      <Dialogo abierto={abierto} alCambiar={setAbierto} titulo="Recordatorios diarios" descripcion="Elige cuántos avisos recibir, sus horas y el sonido en este dispositivo.">
        <div className="flex flex-col gap-4">
          <Interruptor
            etiqueta="Activar avisos de atrasados"
            activo={activos}
            alCambiar={async (v) => {
              setActivos(v);
              await activarRecordatorios(v, 'Recordatorios desactivados.');
            }}
          />
          <p className="text-sm">{`Hoy pendientes: ${pendientesHoy} de ${pendientes}`}</p>
          <EditorHorarios />
          <p className="text-xs text-texto-2">
            Si registras <b>Visitado</b>, <b>Llamada</b> o <b>WhatsApp</b>, deja de avisar hoy. Mañana vuelve a recordar si sigue pendiente y la gestión semanal
            permanece abierta. Una nota sola no detiene los avisos.
          </p>
          <p className="text-xs text-texto-2">
            El celular consulta los pendientes al emitir cada aviso; requiere conexión y sesión activa. Los horarios pueden variar según el ahorro de batería de Android.
          </p>
          <div className="flex justify-end gap-2">
            <Boton variante="secundario" onClick={() => probarAviso('Acepta el permiso de notificaciones en tu celular y vuelve a tocar "Probar aviso".')}>
              Probar aviso
            </Boton>
            <Boton onClick={() => setAbierto(false)}>Listo</Boton>
          </div>
        </div>
      </Dialogo>
    </>
  );
}
