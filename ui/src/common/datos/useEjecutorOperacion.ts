// ejecutorOperacion for a dialog: one runner per mounted dialog, its state as React state.
import { useQueryClient } from '@tanstack/react-query';
import { useMemo, useState } from 'react';
import { toast } from 'sonner';
import { crearEjecutor, type Ejecutor, type EstadoEjecutor } from './ejecutor';

export interface EjecutorOperacion extends EstadoEjecutor {
  ejecutar: Ejecutor['ejecutar'];
  reintentar: Ejecutor['reintentar'];
  releer: Ejecutor['releer'];
  descartar: Ejecutor['descartar'];
  // Inputs are locked while sending and while the answer of the last request is unknown.
  bloqueado: boolean;
}

export function useEjecutorOperacion(): EjecutorOperacion {
  const cache = useQueryClient();
  const [estado, setEstado] = useState<EstadoEjecutor>({ enviando: false, error: null, incierto: false, solicitud: null });
  const ejecutor = useMemo(() => crearEjecutor({ cache, alCambiar: setEstado, avisarExito: (t) => toast.success(t) }), [cache]);
  return {
    ...estado,
    bloqueado: estado.enviando || estado.incierto,
    ejecutar: ejecutor.ejecutar,
    reintentar: ejecutor.reintentar,
    releer: ejecutor.releer,
    descartar: ejecutor.descartar,
  };
}
