// Restoring a backup archive into a business that has no clients yet: the archive is read
// and checked here (as leerZip and leerRespaldo read it), described, and applied by the
// service all at once.
import { FileArchive } from 'lucide-react';
import { useRef, useState, type ChangeEvent } from 'react';
import { toast } from 'sonner';
import { claves } from '../common/datos/claves';
import { partesDelError } from '../common/datos/llamar';
import { useEjecutorOperacion } from '../common/datos/useEjecutorOperacion';
import { nucleo } from '../common/nucleo';
import { Alerta } from '../common/ui/Alerta';
import { Boton } from '../common/ui/Boton';
import { Tarjeta } from '../common/ui/Tarjeta';
import type { Membresia } from '../session/tipos';
import { respaldoInmediato } from './fondo';
import { abrirRespaldo, type RespaldoAbierto } from './abrirRespaldo';
import { medido } from './marcas';
import { CARPETA_RESPALDOS, restaurarRespaldo } from './respaldoNube';

const conteo = (m: Record<string, unknown>, tabla: string) => {
  const c = (m.conteos ?? {}) as Record<string, unknown>;
  return Number(c[tabla] ?? 0);
};

export function descripcionDeRespaldo(m: Record<string, unknown>, archivo: string): [string, string] {
  const empresa = (m.empresa ?? {}) as Record<string, unknown>;
  return [
    `Respaldo de ${String(empresa.nombre ?? '')} del ${String(m.hoy ?? '')} (${archivo}).`,
    `${conteo(m, 'clientes')} clientes · ${conteo(m, 'pagos')} pagos y faltas · ${conteo(m, 'disposiciones')} créditos · ${conteo(m, 'auditoria')} renglones de bitácora. Saldo total ${nucleo.formatoMoneda(Number(m.saldo_total ?? 0))}.`,
  ];
}

export function TarjetaRestaurar({ miembro }: { miembro: Membresia }) {
  const empresa = miembro.empresa;
  const nombre = empresa.negocioNombre || empresa.nombre;
  const ejecutor = useEjecutorOperacion();
  const entrada = useRef<HTMLInputElement>(null);
  const [leido, setLeido] = useState<{ respaldo: RespaldoAbierto; archivo: string } | null>(null);
  const [leyendo, setLeyendo] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [hecho, setHecho] = useState<string | null>(null);

  const elegir = async (ev: ChangeEvent<HTMLInputElement>) => {
    const f = ev.target.files?.[0];
    ev.target.value = '';
    if (!f) return;
    setError(null);
    setLeyendo(true);
    try {
      const bytes = await medido('restaurar:archivo', async () => new Uint8Array(await f.arrayBuffer()));
      const respaldo = await medido('restaurar:abrir', () => abrirRespaldo(bytes));
      setLeido({ respaldo, archivo: f.name });
    } catch (e) {
      setLeido(null);
      setError(partesDelError(e).message || 'No se pudo leer el respaldo.');
    } finally {
      setLeyendo(false);
    }
  };

  const restaurar = async () => {
    if (!leido) return;
    const r = await ejecutor.ejecutar((solicitud) => medido('restaurar:envio', () => restaurarRespaldo(solicitud, empresa.id, leido.respaldo)), {
      traducir: (e) => e.message || 'No se pudo restaurar el respaldo.',
      recargar: [
        claves.clientes(empresa.id),
        claves.dashboard(empresa.id),
        claves.atrasados(empresa.id),
        claves.informes(empresa.id),
        claves.historiales(empresa.id),
        claves.clasificaciones(empresa.id),
      ],
    });
    if (!r) return;
    setLeido(null);
    setHecho(
      `Listo: se restauraron ${r.clientes} clientes y ${r.pagos} pagos y faltas de "${r.respaldo_de}". Saldo total ${nucleo.formatoMoneda(r.saldo_total)}.`,
    );
    toast.success('Respaldo restaurado.');
    // The restored business gets its first PC copy at once, as after a shift close.
    void respaldoInmediato(miembro);
  };

  const lineas = leido ? descripcionDeRespaldo(leido.respaldo.manifiesto, leido.archivo) : null;
  return (
    <Tarjeta>
      <h2 className="text-base font-semibold">Restaurar un respaldo</h2>
      <p className="mt-1 text-sm text-texto-2">
        Solo aparece mientras {nombre} no tiene clientes. Elige un respaldo diario (respaldo_…zip de {CARPETA_RESPALDOS}) y se carga todo tal
        cual: clientes, créditos, pagos, cortes, gestiones y bitácora. Todo o nada.
      </p>
      {hecho ? (
        <p role="status" className="mt-4 text-sm font-medium text-exito">
          {hecho}
        </p>
      ) : (
        <>
          <input ref={entrada} type="file" accept=".zip,application/zip" className="sr-only" aria-label="Archivo de respaldo" tabIndex={-1} onChange={elegir} />
          <div className="mt-4 flex flex-wrap gap-2">
            <Boton variante="secundario" ocupado={leyendo} disabled={ejecutor.bloqueado} icono={<FileArchive className="size-4" aria-hidden />} onClick={() => entrada.current?.click()}>
              Elegir respaldo (.zip)
            </Boton>
          </div>
          {lineas && (
            <div className="mt-3 flex flex-col gap-1 text-sm">
              <p className="break-all font-medium">{lineas[0]}</p>
              <p>{lineas[1]}</p>
              <div className="mt-2">
                <Boton onClick={restaurar} ocupado={ejecutor.enviando}>
                  Restaurar en {nombre}
                </Boton>
              </div>
            </div>
          )}
          <div className="mt-3 flex flex-col gap-2">
            <Alerta texto={error} />
            <Alerta texto={ejecutor.error} />
          </div>
        </>
      )}
    </Tarjeta>
  );
}
