// The individual view: one client's collection dates over the range, month by month.
import { useMemo } from 'react';
import { Link } from 'react-router';
import { nucleo, type CambioDeCredito, type ClienteResumen, type PagoHistorial, type Periodo, type PrestamoHistorial } from '../../common/nucleo';
import { Boton } from '../../common/ui/Boton';
import { Insignia, tonoDeEstado } from '../pantalla/Insignia';
import { reglas } from '../reglas';
import { useExpediente } from '../api/consultas';
import { CeldaDelMes, COLORES } from './Celda';
import { AbonosDeEntrega } from '../pantalla/AbonosDeEntrega';

interface Props {
  empresa: string;
  cliente: ClienteResumen;
  pagos: PagoHistorial[];
  diaCobro: number;
  periodo: Periodo;
  inicio: string;
  fin: string;
  hoy: string;
  prestamos: PrestamoHistorial[] | null;  // null while the credit history is unknown
  cambios: CambioDeCredito[];
  alVerCreditos(): void;
  alAbrirRegistro(pago: number): void;
}

export function HistorialCliente({ empresa, cliente, pagos, diaCobro, periodo, inicio, fin, hoy, prestamos, cambios, alVerCreditos, alAbrirRegistro }: Props) {
  const arranque = nucleo.inicioDeCredito(cliente, prestamos ?? []);
  const delRango = cambios.filter((c) => c.clienteId === cliente.id && c.fechaCobro >= inicio && c.fechaCobro <= fin);
  const expediente = useExpediente(empresa, cliente.id);
  const movimientos = expediente.data?.movimientos ?? null;
  const cal = useMemo(
    () => nucleo.calendarioCliente(cliente, pagos, diaCobro, periodo, inicio, fin, movimientos, hoy),
    [cliente, pagos, diaCobro, periodo, inicio, fin, movimientos, hoy],
  );
  // The current period's delivery payments among the range's records, with the client file's
  // copy of each when it is loaded (it knows whether the credit was cancelled).
  const abonos = useMemo(() => {
    const delExpediente = new Map((expediente.data?.pagos ?? []).map((p) => [p.id, p]));
    const propios = pagos.filter((p) => p.clienteId === cliente.id).map((p) => delExpediente.get(p.id) ?? p);
    return reglas.abonosDeEntrega(propios, hoy, periodo);
  }, [pagos, cliente.id, expediente.data, hoy, periodo]);
  const sinReg = cal.pausas > 0 ? `${cal.sinRegistro}/${cal.pausas}p` : String(cal.sinRegistro);
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-3 text-sm">
        <Link to="/historiales" className="text-acento hover:underline md:hidden">
          Lista
        </Link>
        <Link to={`/clientes/${cliente.id}`} state={{ volver: `/historiales/${cliente.id}` }} className="text-acento hover:underline">
          Ver expediente
        </Link>
      </div>
      <header className="flex flex-wrap items-center gap-3">
        <span className={`inline-flex size-10 items-center justify-center rounded-full text-base font-semibold ${cliente.estadoCredito === 'Activo' ? 'bg-exito-suave text-exito' : cliente.estadoCredito === 'Buro' ? 'bg-aviso-suave text-aviso' : 'bg-superficie-2 text-texto-2'}`}>
          {cliente.nombre.trim().charAt(0).toUpperCase()}
        </span>
        <div className="min-w-0 flex-1">
          <div className="flex flex-wrap items-center gap-2">
            <h2 className="text-lg font-semibold break-words">{cliente.nombre}</h2>
            <Insignia tono={tonoDeEstado(cliente.estadoCredito)}>{reglas.etiquetaDe(reglas.estadosCliente, cliente.estadoCredito)}</Insignia>
          </div>
          <p className="text-xs text-texto-2 cifras">
            Folio {cliente.id} · {cliente.frecuenciaPago || 'Semanal'}
            {arranque.inicio ? ` · Inicio ${arranque.inicio}${arranque.origen === 'vigente' ? ' · Más antiguo vigente' : ' · Fecha de ficha'}` : ''}
          </p>
          {prestamos && (
            <Boton variante="enlace" className="h-auto px-0 text-left text-xs" onClick={alVerCreditos}>
              {arranque.vigentes} crédito(s) vigente(s) · Ver créditos y cambios
            </Boton>
          )}
        </div>
        <div className="text-right">
          <p className="text-[11px] text-texto-2">Saldo</p>
          <p className="font-semibold cifras">{reglas.formatoMoneda(cliente.saldoActual)}</p>
        </div>
      </header>
      <AbonosDeEntrega abonos={abonos} alVer={alAbrirRegistro} />
      {delRango.length > 0 && (
        <div className="flex flex-wrap gap-2">
          {delRango.map((c) => (
            <Boton key={c.prestamoId} variante="secundario" className="h-8 text-xs" onClick={alVerCreditos}>
              {c.tipo} · {c.fecha}
              {c.estado === 'Cancelada' ? ' · Cancelado' : ''}
            </Boton>
          ))}
        </div>
      )}
      <section className="rounded-tarjeta border border-borde bg-superficie p-3" aria-label="Resumen del periodo">
        <div className="flex flex-wrap items-baseline justify-between gap-2">
          <h3 className="text-sm font-semibold">Resumen del periodo</h3>
          <span className="text-xs text-texto-2 cifras">
            {inicio} a {fin}
          </span>
        </div>
        <dl className="mt-2 grid grid-cols-4 gap-2 text-center">
          {[
            ['Pagos', String(cal.pagos)],
            ['Faltas', String(cal.faltas)],
            ['Sin reg.', sinReg],
            ['Cumpl.', `${Math.round(cal.cumplimiento)}%`],
          ].map(([t, v]) => (
            <div key={t} className="rounded-control bg-superficie-2 px-2 py-1.5">
              <dt className="text-[11px] text-texto-2">{t}</dt>
              <dd className="font-semibold cifras">{v}</dd>
            </div>
          ))}
        </dl>
        <div className="mt-2 flex flex-wrap items-center gap-3 text-xs text-texto-2">
          {[
            ['PAGO', 'Pago'],
            ['FALTA', 'Falta'],
            ['PAUSA', 'Pausa'],
            ['SIN_REGISTRO', 'Sin reg.'],
          ].map(([e, t]) => (
            <span key={e} className="inline-flex items-center gap-1">
              <span className={`size-3 rounded-full ${COLORES[e]}`} aria-hidden /> {t}
            </span>
          ))}
          <span>Toca una fecha para ver o corregir.</span>
        </div>
      </section>
      {cal.meses.length === 0 ? (
        <p className="rounded-control border border-dashed border-borde px-3 py-6 text-center text-sm text-texto-2">
          No hay fechas programadas ni cobros registrados para este cliente en el rango elegido.
        </p>
      ) : (
        cal.meses.map((m) => (
          <section key={m.clave} className="rounded-tarjeta border border-borde bg-superficie p-3" aria-label={m.titulo}>
            <h3 className="mb-2 text-xs font-semibold tracking-wide text-texto-2">{m.titulo}</h3>
            <div className="grid grid-cols-5 gap-1">
              {m.celdas.map((c) => (
                <CeldaDelMes key={c.fecha} celda={c} alAbrir={alAbrirRegistro} />
              ))}
            </div>
          </section>
        ))
      )}
    </div>
  );
}
