// The reminder shown over any screen of the business when collections of an earlier day are
// in no cut. Once dismissed it stays away for the rest of the session.
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { Boton } from '../../common/ui/Boton';
import { Dialogo } from '../../common/ui/Dialogo';
import { nucleo } from '../../common/nucleo';
import { useSesion } from '../../session/sesion';
import { usePendienteAnterior } from '../api/consultas';

export function RecordatorioCorte() {
  const { actual } = useSesion();
  const pendiente = usePendienteAnterior(actual?.empresa.id ?? '');
  const [descartado, setDescartado] = useState(false);
  const navegar = useNavigate();
  const fecha = pendiente.data ?? null;
  if (!actual || !fecha || descartado) return null;
  return (
    <Dialogo
      abierto
      alCambiar={(v) => !v && setDescartado(true)}
      titulo="Falta tu corte de caja"
      descripcion={`Tienes cobros desde el ${nucleo.fechaCorta(fecha)} que no están en ningún corte. Haz tu corte para cuadrar la caja.`}
    >
      <div className="flex justify-end gap-2">
        <Boton variante="secundario" onClick={() => setDescartado(true)}>
          Después
        </Boton>
        <Boton
          onClick={() => {
            setDescartado(true);
            navegar('/turno');
          }}
        >
          Hacer corte ahora
        </Boton>
      </div>
    </Dialogo>
  );
}
