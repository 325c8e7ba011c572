import { useState, type FormEvent } from 'react';
import { nucleo } from '../common/nucleo';
import { Alerta } from '../common/ui/Alerta';
import { Boton } from '../common/ui/Boton';
import { Campo } from '../common/ui/Campo';
import { cambiarContrasena } from './cuentas';

// The new-password form of the reset view and of the user menu's dialog.
export function FormularioContrasena({ alTerminar, alCambiarOcupado }: { alTerminar(): void; alCambiarOcupado?(ocupado: boolean): void }) {
  const [nueva, setNueva] = useState('');
  const [repetida, setRepetida] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [ocupado, setOcupado] = useState(false);

  async function enviar(evento: FormEvent) {
    evento.preventDefault();
    const invalida = nucleo.validarContrasena(nueva, repetida);
    if (invalida) {
      setError(invalida);
      return;
    }
    setError(null);
    setOcupado(true);
    alCambiarOcupado?.(true);
    try {
      await cambiarContrasena(nueva);
      alTerminar();
    } catch (e) {
      setError(e instanceof Error && e.message ? e.message : 'No se pudo cambiar la contraseña.');
    } finally {
      setOcupado(false);
      alCambiarOcupado?.(false);
    }
  }

  return (
    <form onSubmit={enviar} className="flex flex-col gap-4" noValidate>
      <Campo
        etiqueta="Contraseña nueva"
        type="password"
        autoComplete="new-password"
        ayuda="Mínimo 8 caracteres."
        value={nueva}
        disabled={ocupado}
        onChange={(e) => setNueva(e.target.value)}
      />
      <Campo
        etiqueta="Repite la contraseña"
        type="password"
        autoComplete="new-password"
        value={repetida}
        disabled={ocupado}
        onChange={(e) => setRepetida(e.target.value)}
      />
      <Alerta texto={error} />
      <Boton type="submit" ocupado={ocupado} ancho>
        Guardar contraseña
      </Boton>
    </form>
  );
}
