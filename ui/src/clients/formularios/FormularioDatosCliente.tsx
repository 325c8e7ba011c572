// The client's data, reference and guarantor; shared by registration and editing.
import type { ReactNode } from 'react';
import { Campo } from '../../common/ui/Campo';
import type { Clasificacion } from '../api/tipos';
import type { FormularioDatosCliente as Datos } from '../reglas';
import { AreaTexto, Interruptor, Seccion, Selector } from './piezas';

interface Props {
  valor: Datos;
  alCambiar(valor: Datos): void;
  clasificaciones: Clasificacion[];
  deshabilitado?: boolean;
  // In editing: the client's photo cards and the guarantor's (or the note that asks to save
  // the guarantor first).
  fotosCliente?: ReactNode;
  fotosAval?: ReactNode;
}

export function FormularioDatosCliente({ valor, alCambiar, clasificaciones, deshabilitado, fotosCliente, fotosAval }: Props) {
  const campo = (clave: keyof Datos) => ({
    value: String(valor[clave] ?? ''),
    disabled: deshabilitado,
    onChange: (e: { target: { value: string } }) => alCambiar({ ...valor, [clave]: e.target.value }),
  });
  return (
    <div className="flex flex-col gap-6">
      <Seccion titulo="Datos del cliente">
        <Campo etiqueta="Nombre completo" placeholder="Ej. María Guadalupe Hernández" required autoComplete="off" {...campo('nombre')} />
        <div className="grid gap-3 sm:grid-cols-2">
          <Campo etiqueta="Teléfono" type="tel" inputMode="tel" autoComplete="off" {...campo('telefono')} />
          {clasificaciones.length > 0 && (
            <Selector
              etiqueta="Clasificación"
              opciones={[{ valor: 'ninguna', etiqueta: 'Sin clasificación' }, ...clasificaciones.map((c) => ({ valor: String(c.id), etiqueta: c.nombre }))]}
              {...campo('clasificacionId')}
              value={valor.clasificacionId || 'ninguna'}
            />
          )}
        </div>
        <Campo etiqueta="Dirección" autoComplete="off" {...campo('direccion')} />
        <AreaTexto etiqueta="Notas" {...campo('notas')} />
        {fotosCliente}
      </Seccion>
      <Seccion titulo="Referencia">
        <div className="grid gap-3 sm:grid-cols-2">
          <Campo etiqueta="Nombre" autoComplete="off" {...campo('referenciaNombre')} />
          <Campo etiqueta="Teléfono" type="tel" inputMode="tel" autoComplete="off" {...campo('referenciaTelefono')} />
        </div>
        <Campo etiqueta="Nota" placeholder="Ej. vive junto a la tienda" autoComplete="off" {...campo('referenciaNota')} />
      </Seccion>
      <Seccion
        titulo="Aval"
        extra={
          <Interruptor
            activo={valor.tieneAval}
            deshabilitado={deshabilitado}
            alCambiar={(v) => alCambiar({ ...valor, tieneAval: v })}
            etiqueta={valor.tieneAval ? 'Con aval' : 'Sin aval'}
          />
        }
      >
        {valor.tieneAval && (
          <>
            <Campo etiqueta="Nombre del aval" required autoComplete="off" {...campo('avalNombre')} />
            <div className="grid gap-3 sm:grid-cols-2">
              <Campo etiqueta="Teléfono" type="tel" inputMode="tel" autoComplete="off" {...campo('avalTelefono')} />
              <Campo etiqueta="Dirección" autoComplete="off" {...campo('avalDireccion')} />
            </div>
            {fotosAval}
          </>
        )}
      </Seccion>
    </div>
  );
}
