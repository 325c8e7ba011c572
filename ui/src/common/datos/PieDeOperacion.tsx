// The footer every write dialog shares: the error line above the buttons and the submit button
// with its spinner; when the answer was lost, only "Reintentar" (the same request) and
// "Volver a leer" remain.
import { Alerta } from '../ui/Alerta';
import { Boton, type VarianteBoton } from '../ui/Boton';
import type { EjecutorOperacion } from './useEjecutorOperacion';

interface Props {
  ejecutor: EjecutorOperacion;
  // An error of the form itself (shown before the runner's).
  error?: string | null;
  texto: string;
  variante?: VarianteBoton;
  alEnviar(): void;
  // After "Volver a leer" the dialog usually closes on the fresh data.
  alReleer?(): void;
  cancelar?: { texto: string; alPulsar(): void };
  deshabilitado?: boolean;
}

export function PieDeOperacion({ ejecutor, error, texto, variante = 'principal', alEnviar, alReleer, cancelar, deshabilitado }: Props) {
  const mensaje = error ?? ejecutor.error;
  return (
    <div className="mt-5 flex flex-col gap-3">
      <Alerta texto={mensaje} />
      <div className="flex flex-wrap justify-end gap-2">
        {ejecutor.incierto ? (
          <>
            <Boton
              variante="secundario"
              disabled={ejecutor.enviando}
              onClick={async () => {
                await ejecutor.releer();
                alReleer?.();
              }}
            >
              Volver a leer
            </Boton>
            <Boton ocupado={ejecutor.enviando} onClick={() => void ejecutor.reintentar()}>
              Reintentar
            </Boton>
          </>
        ) : (
          <>
            {cancelar && (
              <Boton variante="secundario" disabled={ejecutor.enviando} onClick={cancelar.alPulsar}>
                {cancelar.texto}
              </Boton>
            )}
            <Boton variante={variante} ocupado={ejecutor.enviando} disabled={deshabilitado} onClick={alEnviar}>
              {texto}
            </Boton>
          </>
        )}
      </div>
    </div>
  );
}
