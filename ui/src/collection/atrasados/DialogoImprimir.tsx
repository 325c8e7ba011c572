import { useMemo, useState } from 'react';
import { toast } from 'sonner';
import { imprimirLista } from '../../common/impresion';
import { nucleo } from '../../common/nucleo';
import { Boton } from '../../common/ui/Boton';
import { Dialogo } from '../../common/ui/Dialogo';
import { useClasificaciones, useClientes } from '../../clients/api/consultas';
import { leerConfiguracionTicket } from '../../tickets/configuracion';
import { imprimirTicket } from '../../tickets/impresion';
import { reglas } from './reglas';
import type { Atrasado } from './tipos';

const ticketListaVisitas = (nucleo as unknown as {
  ticketListaVisitas(clientes: unknown[], negocio: string, fecha: string, etiqueta: string, papel: string): string;
}).ticketListaVisitas;

// "Reporte PDF" (a letter-size list) or "Lista de visitas" (the collector's ticket) of the
// given clients, chosen by classification and weeks late, leaving out who was attended today.
export function DialogoImprimir({
  modo,
  empresa,
  negocio,
  hoy,
  clientes,
  semanasIniciales,
  alCerrar,
}: {
  modo: 'reporte' | 'visitas';
  empresa: string;
  negocio: string;
  hoy: string;
  clientes: Atrasado[];
  semanasIniciales: string;
  alCerrar(): void;
}) {
  const lista = useClientes(empresa);
  const clasificaciones = useClasificaciones(empresa);
  const [clase, setClase] = useState<string>('todas');
  const [semanas, setSemanas] = useState(semanasIniciales);
  const [ocultar, setOcultar] = useState(true);
  const claseDe = useMemo(() => new Map((lista.data ?? []).map((c) => [c.id, c.clasificacionId ?? null])), [lista.data]);
  const deClase = (c: Atrasado) => clase === 'todas' || (clase === 'sin' ? claseDe.get(c.id) == null : String(claseDe.get(c.id)) === clase);
  const atendidos = clientes.filter((c) => reglas.atendidoHoy(c, hoy)).length;
  const elegidos = clientes.filter((c) => deClase(c) && reglas.coincideSemanas(semanas, c.semanas) && !(ocultar && reglas.atendidoHoy(c, hoy)));
  const opcion = reglas.opcionesSemanas.find((o) => o.clave === semanas)!;
  const nombreClase = clase === 'todas' ? null : clase === 'sin' ? 'Sin clasificación' : (clasificaciones.data ?? []).find((k) => String(k.id) === clase)?.nombre;
  const etiqueta = nombreClase ? `${nombreClase} · ${opcion.etiqueta}` : opcion.etiqueta;
  const conFecha = clientes.some((c) => c.fecha_cobro);
  const total = elegidos.reduce((s, c) => s + Math.round(reglas.montoAtraso(c).monto * 100), 0) / 100;
  const titulo = `${modo === 'reporte' ? 'Reporte PDF' : 'Lista de visitas'} (${elegidos.length})`;
  const ticket = modo === 'visitas' ? ticketListaVisitas(elegidos, negocio, hoy, etiqueta, leerConfiguracionTicket().ancho) : '';
  const hayTodas = (lista.data ?? []).length > 0;

  const imprimir = async () => {
    if (modo === 'reporte') {
      const hoja = reglas.filasAtrasados(elegidos, 'Reporte', null);
      let encabezados = hoja.encabezados;
      let filas = hoja.filas;
      let dinero = hoja.dinero;
      if (!conFecha) {
        // The summary's clients leave out the balance column.
        encabezados = encabezados.filter((_, i) => i !== 5);
        filas = filas.map((f) => f.filter((_, i) => i !== 5));
        dinero = [4];
      }
      imprimirLista(
        `${conFecha ? 'Pendientes del cobro' : 'Clientes atrasados'} · ${etiqueta}`,
        `${negocio} · ${reglas.fechaCorta(hoy)} · ${elegidos.length} cliente(s)`,
        encabezados,
        filas,
        dinero,
      );
    } else {
      await imprimirTicket(ticket, leerConfiguracionTicket(), `Lista de visitas · ${etiqueta}`);
    }
  };

  return (
    <Dialogo abierto alCambiar={(v) => !v && alCerrar()} titulo={titulo} ancho="max-w-lg"
      descripcion={modo === 'reporte' ? 'Elige clasificación y semanas para imprimir o guardar el reporte en hoja carta.' : 'Elige clasificación y semanas para generar el ticket del cobrador.'}>
      <div className="flex flex-col gap-3">
        <label className="flex items-center justify-between gap-2 text-sm">
          Clasificación
          <select value={clase} onChange={(e) => setClase(e.target.value)} className="h-9 rounded-control border border-borde bg-superficie px-2">
            <option value="todas">{`Todas (${clientes.length})`}</option>
            {(clasificaciones.data ?? []).map((k) => (
              <option key={k.id} value={String(k.id)}>{`${k.nombre} (${clientes.filter((c) => claseDe.get(c.id) === k.id).length})`}</option>
            ))}
            {hayTodas && clientes.some((c) => claseDe.get(c.id) == null) && (
              <option value="sin">{`Sin clasificación (${clientes.filter((c) => claseDe.get(c.id) == null).length})`}</option>
            )}
          </select>
        </label>
        <label className="flex items-center justify-between gap-2 text-sm">
          Atraso
          <select value={semanas} onChange={(e) => setSemanas(e.target.value)} className="h-9 rounded-control border border-borde bg-superficie px-2">
            {reglas.opcionesSemanas.map((o) => (
              <option key={o.clave} value={o.clave}>
                {o.etiqueta}
              </option>
            ))}
          </select>
        </label>
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={ocultar} onChange={(e) => setOcultar(e.target.checked)} />
          {`Ocultar atendidos hoy${atendidos > 0 ? ` (${atendidos})` : ''}`}
        </label>
        {elegidos.length === 0 ? (
          <p className="rounded-control bg-superficie-2 p-3 text-sm text-texto-2">No hay clientes atrasados con esa clasificación y semanas.</p>
        ) : modo === 'reporte' ? (
          <div className="max-h-64 overflow-y-auto rounded-control border border-borde p-3 text-sm">
            <div className="mb-2 flex justify-between font-semibold">
              <span>{`${negocio} · ${reglas.fechaCorta(hoy)}`}</span>
              <span className="cifras">{reglas.formatoMoneda(total)}</span>
            </div>
            <ul className="flex flex-col gap-1">
              {elegidos.map((c) => {
                const m = reglas.montoAtraso(c);
                return (
                  <li key={c.id} className="flex justify-between gap-2">
                    <span className="min-w-0">
                      <span className="block truncate">{c.nombre}</span>
                      <span className="text-xs text-texto-2">{`${reglas.periodosEnPalabras(c.semanas, c.frecuencia)}${c.direccion ? ` · ${c.direccion}` : ''}`}</span>
                    </span>
                    <span className="text-right cifras">
                      {reglas.formatoMoneda(m.monto)}
                      {m.esPonderacion && <span className="block text-xs italic text-texto-2">Ponderación</span>}
                    </span>
                  </li>
                );
              })}
            </ul>
          </div>
        ) : (
          <pre aria-label="Vista del ticket" className="max-h-64 overflow-auto rounded-control bg-superficie-2 p-3 font-mono text-xs">{ticket}</pre>
        )}
        <div className="flex flex-wrap justify-end gap-2">
          {modo === 'visitas' && (
            <Boton
              variante="secundario"
              disabled={elegidos.length === 0}
              onClick={async () => {
                try {
                  await navigator.clipboard.writeText(ticket);
                  toast.success('Lista copiada para WhatsApp');
                } catch {
                  toast.error('No se pudo copiar la lista.');
                }
              }}
            >
              Copiar texto
            </Boton>
          )}
          <Boton disabled={elegidos.length === 0} onClick={imprimir}>
            Imprimir o PDF
          </Boton>
        </div>
      </div>
    </Dialogo>
  );
}
