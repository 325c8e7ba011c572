// Bringing the clients of the previous version into a business that has no clients yet: the
// load file is checked and summarised here, and the service applies all of it or nothing.
import { FileJson } from 'lucide-react';
import { useRef, useState, type ChangeEvent } from 'react';
import { toast } from 'sonner';
import { claves } from '../common/datos/claves';
import { partesDelError } from '../common/datos/llamar';
import { useEjecutorOperacion } from '../common/datos/useEjecutorOperacion';
import { nucleo, type CargaV1, type ResumenCargaV1 } from '../common/nucleo';
import { Alerta } from '../common/ui/Alerta';
import { Boton } from '../common/ui/Boton';
import type { Membresia } from '../session/tipos';
import { cargarV1, type ResultadoCargaV1 } from './api';
import { respaldoInmediato } from './fondo';

const dinero = (n: number) => nucleo.formatoMoneda(n);

export function textoListoV1(r: ResultadoCargaV1): string {
  return `Listo: ${r.clientes} clientes (${r.activos} activos, ${r.buro} en buró, ${r.liquidados} liquidados), ${r.pagos} pagos y ${r.faltas} faltas. Saldo total ${dinero(r.saldo_total)}.`;
}

// "2026-12-30T18:45:10" → "2026-12-30 a las 18:45:10".
export const fechaPreparada = (generado: string) => generado.replace('T', ' a las ');

function Resumen({ r }: { r: ResumenCargaV1 }) {
  return (
    <div className="flex flex-col gap-1 text-sm">
      <p>
        <strong>{r.clientes}</strong> clientes: {r.activos} activos ({dinero(r.saldoActivos)}), {r.buro} en buró ({dinero(r.saldoBuro)}) y{' '}
        {r.liquidados} liquidados.
      </p>
      <p>
        <strong>{r.pagos}</strong> pagos y <strong>{r.faltas}</strong> faltas hasta el cobro del <span className="whitespace-nowrap">{r.ultimoCobro}</span>.
      </p>
      <p className="text-texto-2">
        Archivo preparado el <span className="whitespace-nowrap">{fechaPreparada(r.generado)}</span>.
      </p>
    </div>
  );
}

export function TarjetaMigracionV1({ miembro }: { miembro: Membresia }) {
  const empresa = miembro.empresa;
  const nombre = empresa.negocioNombre || empresa.nombre;
  const ejecutor = useEjecutorOperacion();
  const entrada = useRef<HTMLInputElement>(null);
  const [leida, setLeida] = useState<CargaV1 | null>(null);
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
      const carga = nucleo.leerCargaV1(await f.text());
      // Another file is another load: the next press is a new request.
      ejecutor.descartar();
      setLeida(carga);
    } catch (e) {
      setLeida(null);
      setError(partesDelError(e).message || 'No se pudo leer el archivo.');
    } finally {
      setLeyendo(false);
    }
  };

  const cargar = async () => {
    if (!leida) return;
    const r = await ejecutor.ejecutar((solicitud) => cargarV1(solicitud, empresa.id, leida.carga), {
      traducir: (e) => nucleo.mensajeErrorCargaV1(e.message || null),
      recargar: [claves.clientes(empresa.id), claves.dashboard(empresa.id), claves.atrasados(empresa.id), claves.informes(empresa.id), claves.historiales(empresa.id)],
    });
    if (!r) return;
    setLeida(null);
    setHecho(textoListoV1(r));
    toast.success('Datos de la v1 cargados.');
    void respaldoInmediato(miembro);
  };

  return (
    <section aria-labelledby="titulo-migracion-v1" className="rounded-tarjeta border-2 border-aviso/60 bg-superficie p-5 shadow-sm">
      <h2 id="titulo-migracion-v1" className="text-base font-semibold">
        Cargar datos de la v1
      </h2>
      <p className="mt-1 text-sm text-texto-2">
        Solo aparece mientras {nombre} no tiene clientes. Elige el archivo <span className="font-mono">carga_v1.json</span> de la carpeta{' '}
        <span className="font-mono">migracion_v1</span>: trae a tus clientes con su saldo de hoy y los últimos 3 meses de pagos y faltas. Se
        carga todo o nada.
      </p>
      {hecho ? (
        <p role="status" className="mt-4 text-sm font-medium text-exito">
          {hecho}
        </p>
      ) : (
        <>
          <input ref={entrada} type="file" accept=".json,application/json" className="sr-only" aria-label="Archivo de la v1" tabIndex={-1} onChange={elegir} />
          <div className="mt-4 flex flex-wrap gap-2">
            <Boton
              variante="secundario"
              ocupado={leyendo}
              disabled={ejecutor.bloqueado}
              icono={<FileJson className="size-4" aria-hidden />}
              onClick={() => entrada.current?.click()}
            >
              Elegir carga_v1.json
            </Boton>
          </div>
          {leida && (
            <div className="mt-3 flex flex-col gap-3">
              <Resumen r={leida.resumen} />
              <div className="flex flex-col gap-2">
                <Alerta texto={ejecutor.error} />
                <div className="flex flex-wrap items-center gap-2">
                  <Boton onClick={() => void cargar()} ocupado={ejecutor.enviando}>
                    {ejecutor.incierto ? 'Reintentar la carga' : `Cargar ${leida.resumen.clientes} clientes en ${nombre}`}
                  </Boton>
                  {ejecutor.incierto && (
                    <Boton variante="secundario" disabled={ejecutor.enviando} onClick={() => void ejecutor.releer()}>
                      Volver a leer
                    </Boton>
                  )}
                </div>
                {ejecutor.enviando && (
                  <p role="status" className="text-sm text-texto-2">
                    Cargando {leida.resumen.clientes} clientes… no cierres esta ventana.
                  </p>
                )}
              </div>
            </div>
          )}
          <div className="mt-3">
            <Alerta texto={error} />
          </div>
        </>
      )}
    </section>
  );
}
