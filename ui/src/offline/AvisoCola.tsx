// The capture queue's banner, between the header and the screen: offline, what happens to the
// captures; online with entries, how many wait and the button to upload them now (or to review
// the one the service did not take).
import { CloudUpload, Wifi, WifiOff } from 'lucide-react';
import { Boton } from '../common/ui/Boton';
import { useSesion } from '../session/sesion';
import { useCola } from './cola';
import { useEnLinea } from './conexion';
import { reglasCola } from './reglas';
import { motorDe, useEstadoDelMotor } from './subida';

export function AvisoCola() {
  const { actual } = useSesion();
  const empresa = actual?.empresa.id;
  const usuario = actual?.usuario;
  const entradas = useCola(empresa, usuario);
  const conectado = useEnLinea();
  const { subiendo } = useEstadoDelMotor(empresa, usuario);
  const primeraConChoque = entradas.find((e) => e.choque);
  const aviso = reglasCola.avisoCola(conectado, entradas.length, primeraConChoque !== undefined);
  if (!aviso.visible || !empresa || !usuario) return null;

  const alPulsar = () => {
    const motor = motorDe(empresa, usuario);
    if (!motor) return;
    if (primeraConChoque) motor.revisar(primeraConChoque.id);
    else void motor.subirAhora();
  };
  const Icono = conectado ? Wifi : WifiOff;
  return (
    <div
      role="status"
      aria-live="polite"
      className={`flex items-center gap-3 border-b px-3 py-2 text-sm md:px-4 ${
        conectado ? 'border-acento/30 bg-acento-suave text-texto' : 'border-aviso/40 bg-aviso-suave text-texto'
      }`}
    >
      <Icono className={`size-4 shrink-0 ${conectado ? 'text-acento' : 'text-aviso'}`} aria-label={conectado ? 'Con conexión' : 'Sin conexión'} />
      <p className="min-w-0 flex-1">
        {aviso.texto}
        {aviso.cuenta && <strong>{aviso.cuenta}</strong>}
      </p>
      {aviso.boton && (
        <Boton
          variante={primeraConChoque ? 'principal' : 'secundario'}
          className="h-8 shrink-0 px-3"
          ocupado={subiendo}
          icono={<CloudUpload className="size-4" aria-hidden />}
          onClick={alPulsar}
        >
          {aviso.boton}
        </Boton>
      )}
    </div>
  );
}
