// The export screen: the whole business as a workbook for keeping or for the accountant,
// and the backups kept on this PC.
import { FileSpreadsheet } from 'lucide-react';
import { useState } from 'react';
import { Alerta } from '../common/ui/Alerta';
import { Boton } from '../common/ui/Boton';
import { Tarjeta } from '../common/ui/Tarjeta';
import { useSesion } from '../session/sesion';
import { partesDelError } from '../common/datos/llamar';
import { nucleo } from '../common/nucleo';
import { exportarRespaldo } from './api';
import { TarjetaRespaldoPc } from './TarjetaRespaldoPc';
import { guardarXlsx } from './xlsx';
import { zipAlmacenado } from './zip';

export function PantallaExportar() {
  const { actual } = useSesion();
  const [ocupado, setOcupado] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [aviso, setAviso] = useState<string | null>(null);
  if (!actual) return null;
  const empresa = actual.empresa;

  const descargar = async () => {
    setOcupado(true);
    setError(null);
    setAviso(null);
    try {
      const x = await exportarRespaldo(empresa.id);
      const libro = nucleo.libroDeExportacion(x);
      // The rule's sheets go to the workbook writer as they are (their cells are already texts and numbers).
      guardarXlsx(zipAlmacenado(nucleo.partesLibroXlsx(libro.hojas)), libro.archivo);
      setAviso(libro.aviso);
    } catch (e) {
      setError(nucleo.mensajeErrorExportacion(partesDelError(e).message || null));
    } finally {
      setOcupado(false);
    }
  };

  return (
    <div className="mx-auto flex max-w-3xl flex-col gap-4 p-4 md:p-6">
      <h1 className="text-xl font-semibold">Exportar</h1>
      <Tarjeta>
        <h2 className="text-base font-semibold">Respaldo completo en Excel</h2>
        <p className="mt-1 text-sm text-texto-2">
          Todo tu negocio en un archivo: clientes con su saldo, créditos, movimientos con montos, ajustes, cortes de caja, gestiones de
          atrasados y usuarios (sin contraseñas ni fotos). Sirve para guardarlo o dárselo a tu contador; no se usa para regresar el
          sistema a como estaba.
        </p>
        <div className="mt-4">
          <Boton onClick={descargar} ocupado={ocupado} icono={<FileSpreadsheet className="size-4" aria-hidden />}>
            Descargar respaldo
          </Boton>
        </div>
        {aviso && (
          <p className="mt-3 text-sm" role="status">
            {aviso}
          </p>
        )}
        <div className="mt-3">
          <Alerta texto={error} />
        </div>
      </Tarjeta>
      <TarjetaRespaldoPc empresa={empresa.id} codigo={empresa.codigo} />
    </div>
  );
}
