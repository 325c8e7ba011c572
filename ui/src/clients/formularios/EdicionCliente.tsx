// The file's "Editar" view: the client's data form, saved with the record's version so that an
// edit made over someone else's newer change is refused (and nothing typed is lost).
import { useState } from 'react';
import { recargasDeCliente } from '../../common/datos/claves';
import { llamar } from '../../common/datos/llamar';
import { PieDeOperacion } from '../../common/datos/PieDeOperacion';
import { useEjecutorOperacion } from '../../common/datos/useEjecutorOperacion';
import { tienePermiso } from '../../session/membresias';
import type { Membresia } from '../../session/tipos';
import { useClasificaciones } from '../api/consultas';
import type { ClienteConCreditos } from '../api/tipos';
import { reglas, valorDe, type FormularioDatosCliente as Datos } from '../reglas';
import { FotosDe } from '../fotos/TarjetaFoto';
import { FormularioDatosCliente } from './FormularioDatosCliente';

export function EdicionCliente({ expediente, miembro, listo }: { expediente: ClienteConCreditos; miembro: Membresia; listo(): void }) {
  const { cliente } = expediente;
  const empresa = miembro.empresa.id;
  const clasificaciones = useClasificaciones(empresa);
  const ejecutor = useEjecutorOperacion();
  const [datos, setDatos] = useState<Datos>(() => reglas.formularioDatosDeCliente(cliente));
  const [error, setError] = useState<string | null>(null);
  const puede = tienePermiso(miembro, 'clientes_editar');

  async function guardar() {
    setError(null);
    const d = reglas.leerDatosCliente(datos);
    if (d.error) return setError(d.error);
    const p_datos = reglas.datosConFotos(valorDe(d), cliente) as Record<string, unknown>;
    const r = await ejecutor.ejecutar(
      (s) =>
        llamar('clientes_actualizar_datos', {
          p_solicitud: s,
          p_empresa: empresa,
          p_cliente: cliente.id,
          p_version: cliente.version,
          p_datos,
        }).then(() => true),
      { mensaje: 'No se pudieron guardar los datos.', recargar: recargasDeCliente(empresa, cliente.id), exito: 'Datos guardados.' },
    );
    if (r) listo();
  }

  return (
    <section aria-label="Editar datos del cliente" className="rounded-tarjeta border border-borde bg-superficie p-4 md:p-5">
      <FormularioDatosCliente
        valor={datos}
        alCambiar={setDatos}
        clasificaciones={clasificaciones.data ?? []}
        deshabilitado={!puede || ejecutor.bloqueado}
        fotosCliente={<FotosDe miembro={miembro} cliente={cliente} delAval={false} editable={puede} />}
        fotosAval={
          cliente.tieneAval ? (
            <FotosDe miembro={miembro} cliente={cliente} delAval editable={puede} />
          ) : (
            <p className="text-xs text-texto-2">Guarda los datos del aval para poder agregar su INE.</p>
          )
        }
      />
      {puede ? (
        <PieDeOperacion ejecutor={ejecutor} error={error} texto="Guardar datos" alEnviar={() => void guardar()} alReleer={listo} />
      ) : (
        <p className="mt-5 text-sm text-texto-2">No tienes permiso para editar los datos del cliente.</p>
      )}
    </section>
  );
}
