// The saved cuts of a day or a month (reports, tab "Cortes de caja"), most recent first, seven
// per page, each with its reprint.
import { Printer } from 'lucide-react';
import { useId, useState } from 'react';
import { Paginador } from '../../common/Paginador';
import { paginar } from '../../common/paginar';
import { hoyLocal } from '../../common/fechas';
import { Alerta } from '../../common/ui/Alerta';
import { Girador } from '../../common/ui/Girador';
import { Tarjeta } from '../../common/ui/Tarjeta';
import { nucleo } from '../../common/nucleo';
import { nombreDeEmpresa } from '../../session/membresias';
import { useSesion } from '../../session/sesion';
import type { Empresa } from '../../session/tipos';
import { leerConfiguracionTicket } from '../../tickets/configuracion';
import { imprimirTicket } from '../../tickets/impresion';
import { useCortes } from '../api/consultas';
import { fechaHoraLocal } from '../formato';
import { reglasCaja, type CorteDeCaja } from '../reglas';

function reimprimir(corte: CorteDeCaja, empresa: Empresa) {
  const configuracion = leerConfiguracionTicket();
  void imprimirTicket(reglasCaja.ticketCorte(corte, nombreDeEmpresa(empresa), configuracion.ancho), configuracion, 'Corte de caja');
}

function Corte({ corte, empresa }: { corte: CorteDeCaja; empresa: Empresa }) {
  return (
    <Tarjeta className="flex flex-col gap-3 p-4">
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div className="flex flex-col">
          <span className="font-semibold">
            Corte #{corte.id}
            {corte.cambiosPosteriores && (
              <span className="ml-2 rounded-full bg-aviso-suave px-2 py-0.5 text-xs font-medium text-aviso"> Tuvo cambios después</span>
            )}
          </span>
          <span className="text-sm text-texto-2">
            {corte.usuario} · {fechaHoraLocal(corte.cierre)}
          </span>
        </div>
        <div className="flex items-center gap-2">
          <span className="text-lg font-semibold cifras">{nucleo.formatoMoneda(corte.cobradoTotal)}</span>
          <button
            type="button"
            title="Reimprimir ticket"
            aria-label={`Reimprimir corte #${corte.id}`}
            onClick={() => reimprimir(corte, empresa)}
            className="inline-flex size-9 items-center justify-center rounded-control border border-borde bg-superficie text-texto hover:bg-superficie-2"
          >
            <Printer className="size-4" aria-hidden />
          </button>
        </div>
      </div>
      {corte.porForma.length > 0 && (
        <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
          {reglasCaja.cajasDelCorte(corte).map((c) => (
            <div key={c.forma} className="flex items-center justify-between gap-2 rounded-control border border-borde bg-superficie-2 px-3 py-2 text-sm">
              <div className="flex min-w-0 flex-col">
                <span className="font-medium">{c.forma}</span>
                <span className="text-xs text-texto-2 cifras">{c.detalle}</span>
              </div>
              <span className={`font-semibold cifras ${c.cuadro ? 'text-exito' : 'text-peligro'}`}>{c.resultado}</span>
            </div>
          ))}
        </div>
      )}
      <p className="text-xs text-texto-2">{reglasCaja.pieDelCorte(corte)}</p>
    </Tarjeta>
  );
}

export function ListaCortes() {
  const { actual } = useSesion();
  const hoy = hoyLocal();
  const [modo, setModo] = useState<'dia' | 'mes'>('dia');
  const [dia, setDia] = useState(hoy);
  const [mes, setMes] = useState(hoy.slice(0, 7));
  const [pagina, setPagina] = useState(1);
  const idFecha = useId();
  const rango = reglasCaja.rangoDeCortes(modo, modo === 'dia' ? dia : mes);
  const cortes = useCortes(actual?.empresa.id ?? '', rango.desde, rango.hasta);
  if (!actual) return null;
  const lista = cortes.data ?? [];
  const totales = reglasCaja.totalesDeCortes(lista);
  const vista = paginar(lista, pagina);
  const cambiarModo = (m: 'dia' | 'mes') => {
    setModo(m);
    setPagina(1);
  };
  return (
    <div className="mx-auto flex w-full max-w-4xl flex-col gap-4 p-4 md:p-6">
      <div className="flex flex-wrap items-end gap-3">
        <div role="group" aria-label="Periodo" className="inline-flex rounded-control border border-borde p-0.5">
          {(
            [
              ['dia', 'Por día'],
              ['mes', 'Por mes'],
            ] as const
          ).map(([m, t]) => (
            <button
              key={m}
              type="button"
              aria-pressed={modo === m}
              onClick={() => cambiarModo(m)}
              className={`rounded-[5px] px-3 py-1.5 text-sm font-medium ${modo === m ? 'bg-acento text-sobre-acento' : 'text-texto-2 hover:text-texto'}`}
            >
              {t}
            </button>
          ))}
        </div>
        <div className="flex flex-col gap-1">
          <label htmlFor={idFecha} className="text-xs font-medium text-texto-2">
            {modo === 'dia' ? 'Día' : 'Mes'}
          </label>
          {modo === 'dia' ? (
            <input
              id={idFecha}
              type="date"
              max={hoy}
              value={dia}
              onChange={(e) => {
                if (e.target.value) setDia(e.target.value > hoy ? hoy : e.target.value);
                setPagina(1);
              }}
              className="h-10 rounded-control border border-borde bg-superficie px-3 text-sm"
            />
          ) : (
            <input
              id={idFecha}
              type="month"
              max={hoy.slice(0, 7)}
              value={mes}
              onChange={(e) => {
                if (e.target.value) setMes(e.target.value > hoy.slice(0, 7) ? hoy.slice(0, 7) : e.target.value);
                setPagina(1);
              }}
              className="h-10 rounded-control border border-borde bg-superficie px-3 text-sm"
            />
          )}
        </div>
        <div className="ml-auto flex items-baseline gap-3 text-sm">
          <span className="text-texto-2">{totales.cuenta}</span>
          <span className="font-semibold cifras">{totales.textoTotal}</span>
        </div>
      </div>
      {cortes.isPending ? (
        <div className="flex justify-center py-10">
          <Girador etiqueta="Cargando cortes" className="size-6 text-acento" />
        </div>
      ) : cortes.isError ? (
        <Alerta texto={cortes.error.message} />
      ) : lista.length === 0 ? (
        <p className="py-10 text-center text-sm text-texto-2">No hay cortes en esas fechas.</p>
      ) : (
        <>
          {vista.items.map((c) => (
            <Corte key={c.id} corte={c} empresa={actual.empresa} />
          ))}
          <Paginador pagina={vista} alCambiar={setPagina} />
        </>
      )}
    </div>
  );
}
