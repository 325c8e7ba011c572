import { useState, type ReactNode } from 'react';
import { Tarjeta } from '../../common/ui/Tarjeta';
import { Boton } from '../../common/ui/Boton';
import { EditorHorarios } from './EditorHorarios';
import { Interruptor } from './Interruptor';
import { activarRecordatorios, probarAviso, recordatoriosActivados } from './preferencias';

// "Recordatorios diarios en este dispositivo", for the settings' collection tab; `extra` is
// the ticket-printing settings button that shares its last row.
export function TarjetaRecordatorios({ extra }: { extra?: ReactNode }) {
  const [activos, setActivos] = useState(recordatoriosActivados);
  return (
    <Tarjeta className="flex flex-col gap-4 p-4">
      <div>
        <h3 className="text-sm font-semibold">Recordatorios diarios en este dispositivo</h3>
        <p className="text-xs text-texto-2">Activados por defecto. Elige la cantidad, las horas y el sonido de los avisos para gestionar cobros pendientes.</p>
      </div>
      <Interruptor
        etiqueta="Activar notificaciones de atrasados"
        detalle="Si marcas visita, llamada o WhatsApp hoy, ya no avisa el resto del día y vuelve a recordar mañana."
        activo={activos}
        alCambiar={async (v) => {
          setActivos(v);
          await activarRecordatorios(v);
        }}
      />
      <EditorHorarios />
      <div className="flex flex-wrap gap-2">
        <Boton variante="secundario" onClick={() => probarAviso()}>
          Probar aviso
        </Boton>
        {extra}
      </div>
    </Tarjeta>
  );
}
