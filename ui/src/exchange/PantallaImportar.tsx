// The import screen: the template, the chosen file read and reviewed row by row against the
// business's rules, and the import of the clean rows in one call.
import { useQuery } from '@tanstack/react-query';
import { FileDown, Upload } from 'lucide-react';
import { useEffect, useRef, useState, type ChangeEvent } from 'react';
import { toast } from 'sonner';
import { claves } from '../common/datos/claves';
import { useEjecutorOperacion } from '../common/datos/useEjecutorOperacion';
import { hoyDeEmpresa, ZONA_POR_OMISION_MERIDA } from '../common/fechas';
import { nucleo } from '../common/nucleo';
import { Alerta } from '../common/ui/Alerta';
import { Boton } from '../common/ui/Boton';
import { Tarjeta } from '../common/ui/Tarjeta';
import { useSesion } from '../session/sesion';
import { importarClientes, nombresDeClasificaciones, nombresDeClientes, type ResultadoImportacion } from './api';
import { analizarImportacion, cargaDeImportacion, leerArchivoClientes, libroPlantillaClientes, type AnalisisImportacion } from './importacion';
import { TarjetaMigracionV1 } from './TarjetaMigracionV1';
import { TarjetaRestaurar } from './TarjetaRestaurar';
import { guardarXlsx } from './xlsx';

const formatoMoneda = (n: number) => nucleo.formatoMoneda(n);

export function sumaAImportar(a: AnalisisImportacion): number {
  let centavos = 0;
  for (const f of a.filas) if (f.errores.length === 0 && !f.existe) centavos += Math.round(Number(f.valores.saldo ?? 0) * 100);
  return centavos / 100;
}

export function textoResultado(r: ResultadoImportacion): string {
  let t = `Listo: se dieron de alta ${r.creados} cliente(s).`;
  if (r.saltados.length > 0) t += ` Se saltaron ${r.saltados.length} porque ya existían: ${r.saltados.join(', ')}.`;
  return t;
}

const dinero = (v: string | undefined) => {
  if (!v) return '—';
  const n = Number(v);
  return Number.isFinite(n) ? formatoMoneda(n) : v;
};

export function PantallaImportar() {
  const { actual } = useSesion();
  const empresa = actual!.empresa;
  const clientes = useQuery({ queryKey: claves.clientes(empresa.id, 'nombres'), queryFn: () => nombresDeClientes(empresa.id) });
  const clasificaciones = useQuery({ queryKey: claves.clasificaciones(empresa.id, 'nombres'), queryFn: () => nombresDeClasificaciones(empresa.id) });
  const ejecutor = useEjecutorOperacion();
  const entrada = useRef<HTMLInputElement>(null);
  const [leyendo, setLeyendo] = useState(false);
  const [archivo, setArchivo] = useState<string | null>(null);
  const [analisis, setAnalisis] = useState<AnalisisImportacion | null>(null);
  const [errorArchivo, setErrorArchivo] = useState<string | null>(null);
  const [resultado, setResultado] = useState<string | null>(null);

  const cargando = clientes.isLoading || clasificaciones.isLoading;
  // Whether the business had no clients when the screen opened: the version-1 and restore cards
  // stay for the screen's life, also once a load, an import or a restore filled the business.
  const [sinClientesAlAbrir, setSinClientesAlAbrir] = useState<boolean | null>(null);
  useEffect(() => {
    if (sinClientesAlAbrir === null && clientes.data) setSinClientesAlAbrir(clientes.data.length === 0);
  }, [clientes.data, sinClientesAlAbrir]);
  const errorCarga = clientes.error ?? clasificaciones.error;

  const elegir = async (ev: ChangeEvent<HTMLInputElement>) => {
    const f = ev.target.files?.[0];
    ev.target.value = '';
    if (!f) return;
    setAnalisis(null);
    setErrorArchivo(null);
    setResultado(null);
    setLeyendo(true);
    try {
      const filas = await leerArchivoClientes(new Uint8Array(await f.arrayBuffer()), f.name);
      setAnalisis(
        analizarImportacion(filas, {
          hoy: hoyDeEmpresa(empresa, ZONA_POR_OMISION_MERIDA),
          diaCobro: empresa.diaCobro,
          periodo: empresa.periodo,
          clasificaciones: clasificaciones.data ?? [],
          clientes: clientes.data ?? [],
        }),
      );
      setArchivo(f.name);
    } catch (e) {
      setErrorArchivo((e instanceof Error && e.message) || 'No se pudo leer el archivo.');
    } finally {
      setLeyendo(false);
    }
  };

  const importar = async () => {
    if (!analisis) return;
    const carga = cargaDeImportacion(analisis);
    const r = await ejecutor.ejecutar((solicitud) => importarClientes(solicitud, empresa.id, carga), {
      traducir: (e) => nucleo.mensajeErrorImportacion(e.message || null),
      recargar: [claves.clientes(empresa.id), claves.dashboard(empresa.id), claves.atrasados(empresa.id), claves.informes(empresa.id)],
    });
    if (!r) return;
    setResultado(textoResultado(r));
    setAnalisis(null);
    toast.success(`Se dieron de alta ${r.creados} cliente(s).`);
  };

  const puedeImportar =
    analisis !== null && analisis.faltanColumnas.length === 0 && analisis.conErrores === 0 && analisis.aImportar > 0 && !ejecutor.bloqueado;

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-4 p-4 md:p-6">
      <h1 className="text-xl font-semibold">Importar clientes</h1>
      {sinClientesAlAbrir && actual && <TarjetaMigracionV1 miembro={actual} />}
      {sinClientesAlAbrir && actual && <TarjetaRestaurar miembro={actual} />}
      <Tarjeta>
        <h2 className="text-base font-semibold">1. Llena la plantilla</h2>
        <p className="mt-1 text-sm text-texto-2">
          Una fila por cliente. Cada uno entra como un <strong>crédito nuevo por lo que debe hoy</strong>; su historial empieza aquí. Si el
          nombre ya existe, se salta y no se toca. Las instrucciones vienen en la segunda hoja.
        </p>
        <div className="mt-4">
          <Boton variante="secundario" icono={<FileDown className="size-4" aria-hidden />} onClick={() => guardarXlsx(libroPlantillaClientes(), 'plantilla_clientes.xlsx')}>
            Descargar plantilla
          </Boton>
        </div>
      </Tarjeta>

      <Tarjeta>
        <h2 className="text-base font-semibold">2. Sube el archivo</h2>
        <p className="mt-1 text-sm text-texto-2">Excel (.xlsx) o CSV. Se lee la primera hoja. Nada se guarda hasta que lo confirmes.</p>
        <input ref={entrada} type="file" accept=".xlsx,.csv,.xls" className="sr-only" aria-label="Archivo de clientes" onChange={elegir} tabIndex={-1} />
        <div className="mt-4 flex flex-wrap items-center gap-3">
          <Boton icono={<Upload className="size-4" aria-hidden />} ocupado={leyendo} disabled={cargando || !!errorCarga} onClick={() => entrada.current?.click()}>
            Elegir archivo
          </Boton>
          {cargando && <span className="text-sm text-texto-2">Cargando clientes y clasificaciones…</span>}
        </div>
        <div className="mt-3 flex flex-col gap-2">
          <Alerta texto={errorCarga ? (errorCarga as Error).message : null} />
          <Alerta texto={errorArchivo} />
          {resultado && (
            <p role="status" className="text-sm font-medium text-exito">
              {resultado}
            </p>
          )}
        </div>
      </Tarjeta>

      {analisis && (
        <Tarjeta>
          <h2 className="text-base font-semibold">3. Revisa y confirma</h2>
          <p className="mt-1 break-all text-sm text-texto-2">{archivo}</p>
          <div className="mt-3 flex flex-col gap-2 text-sm">
            {analisis.faltanColumnas.length > 0 && (
              <Alerta texto={`Al archivo le faltan columnas obligatorias: ${analisis.faltanColumnas.join(', ')}. Usa la plantilla.`} />
            )}
            {analisis.columnasIgnoradas.length > 0 && <p className="text-texto-2">Columnas que no se usan: {analisis.columnasIgnoradas.join(', ')}.</p>}
            <div className="flex flex-wrap gap-2">
              <span className="rounded-control bg-superficie-2 px-3 py-1.5">
                {analisis.aImportar} se darán de alta ({formatoMoneda(sumaAImportar(analisis))})
              </span>
              <span className="rounded-control bg-superficie-2 px-3 py-1.5">{analisis.saltados} ya existen (se saltan)</span>
              <span className={`rounded-control px-3 py-1.5 ${analisis.conErrores > 0 ? 'bg-peligro-suave font-semibold text-peligro' : 'bg-superficie-2'}`}>
                {analisis.conErrores} con errores
              </span>
            </div>
            {analisis.conErrores > 0 && <p>Corrige en tu archivo los renglones marcados y vuelve a subirlo.</p>}
          </div>
          {/* Narrow windows: one small card per row instead of a table wider than the screen. */}
          <ul className="mt-3 flex max-h-[28rem] flex-col gap-2 overflow-auto md:hidden" aria-label="Renglones del archivo">
            {analisis.filas.map((f) => (
              <li key={f.renglon} className={`rounded-control border border-borde p-3 text-sm ${f.errores.length > 0 ? 'bg-peligro-suave' : ''}`}>
                <div className="flex items-baseline justify-between gap-2">
                  <span className="font-medium">
                    <span className="cifras text-texto-2">{f.renglon}.</span> {f.valores.nombre || '—'}
                  </span>
                  <span className="cifras">{dinero(f.valores.saldo)}</span>
                </div>
                <div className="text-xs text-texto-2">
                  Mínimo {dinero(f.valores.pago_minimo)} · {f.valores.frecuencia || 'Semanal'}
                </div>
                <div className={`mt-1 ${f.errores.length > 0 ? 'text-peligro' : f.existe ? 'text-texto-2' : ''}`}>
                  {f.errores.length > 0 ? f.errores.join(' ') : f.existe ? 'Ya existe: se salta' : 'Se dará de alta'}
                </div>
              </li>
            ))}
          </ul>
          <div className="mt-3 hidden max-h-[28rem] overflow-auto rounded-control border border-borde md:block">
            <table className="w-full min-w-[40rem] text-left text-sm">
              <thead className="sticky top-0 bg-superficie-2 text-xs uppercase text-texto-2">
                <tr>
                  <th className="px-3 py-2">Renglón</th>
                  <th className="px-3 py-2">Nombre</th>
                  <th className="px-3 py-2 text-right">Saldo</th>
                  <th className="px-3 py-2 text-right">Mínimo</th>
                  <th className="px-3 py-2">Frecuencia</th>
                  <th className="px-3 py-2">Resultado</th>
                </tr>
              </thead>
              <tbody>
                {analisis.filas.map((f) => (
                  <tr key={f.renglon} className={`border-t border-borde ${f.errores.length > 0 ? 'bg-peligro-suave' : ''}`}>
                    <td className="px-3 py-2 cifras">{f.renglon}</td>
                    <td className="px-3 py-2">{f.valores.nombre || '—'}</td>
                    <td className="px-3 py-2 text-right cifras">{dinero(f.valores.saldo)}</td>
                    <td className="px-3 py-2 text-right cifras">{dinero(f.valores.pago_minimo)}</td>
                    <td className="px-3 py-2">{f.valores.frecuencia || 'Semanal'}</td>
                    <td className={`px-3 py-2 ${f.errores.length > 0 ? 'text-peligro' : f.existe ? 'text-texto-2' : ''}`}>
                      {f.errores.length > 0 ? f.errores.join(' ') : f.existe ? 'Ya existe: se salta' : 'Se dará de alta'}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <div className="mt-4 flex flex-col gap-2">
            <Boton onClick={importar} disabled={!puedeImportar} ocupado={ejecutor.enviando}>
              Dar de alta {analisis.aImportar} cliente(s)
            </Boton>
            <Alerta texto={ejecutor.error} />
          </div>
        </Tarjeta>
      )}
    </div>
  );
}
