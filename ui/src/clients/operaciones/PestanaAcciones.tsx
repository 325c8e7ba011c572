// "Acciones": the operations the client's state, balance and the member's permissions allow.
import { useState } from 'react';
import { Boton } from '../../common/ui/Boton';
import type { Membresia } from '../../session/tipos';
import type { ClienteConCreditos } from '../api/tipos';
import { reglas, type ClaveOperacion } from '../reglas';
import { DialogoOperacion, type OperacionSimple } from './DialogoOperacion';
import { DialogoNuevoCredito } from './DialogoNuevoCredito';
import { DialogoRefinanciar } from './DialogoRefinanciar';

export function PestanaAcciones({ expediente, miembro }: { expediente: ClienteConCreditos; miembro: Membresia }) {
  const { cliente } = expediente;
  const [abierta, setAbierta] = useState<ClaveOperacion | null>(null);
  const tarjetas = reglas.tarjetasDeOperacion(cliente.estadoCredito, cliente.saldoActual, miembro.rol === 'administrador', miembro.permisos);
  if (tarjetas.length === 0) return <p className="py-6 text-center text-sm text-texto-2">No tienes permiso para hacer acciones sobre este crédito.</p>;
  const cerrar = () => setAbierta(null);
  return (
    <>
      <ul className="grid gap-3 sm:grid-cols-2" aria-label="Acciones">
        {tarjetas.map((t) => (
          <li key={t.clave} className={`flex flex-col gap-2 rounded-tarjeta border bg-superficie p-4 ${t.peligro ? 'border-peligro/30' : 'border-borde'}`}>
            <p className={`text-sm font-semibold ${t.peligro ? 'text-peligro' : ''}`}>{t.titulo}</p>
            <p className="flex-1 text-xs text-texto-2">{t.descripcion}</p>
            <Boton variante={t.peligro ? 'peligro' : 'secundario'} className="h-9 self-start" onClick={() => setAbierta(t.clave as ClaveOperacion)}>
              {t.boton}
            </Boton>
          </li>
        ))}
      </ul>
      {abierta === 'nuevo-credito' && <DialogoNuevoCredito expediente={expediente} miembro={miembro} alCerrar={cerrar} />}
      {abierta === 'refinanciar' && <DialogoRefinanciar expediente={expediente} miembro={miembro} alCerrar={cerrar} />}
      {abierta && abierta !== 'nuevo-credito' && abierta !== 'refinanciar' && (
        <DialogoOperacion clave={abierta as OperacionSimple} expediente={expediente} miembro={miembro} alCerrar={cerrar} />
      )}
    </>
  );
}
