// One collection date of a client: the weekday, the day in a circle coloured by what happened,
// and its text; a recorded cell opens the client's file on that record.
import { nucleo, type CeldaHistorial } from '../../common/nucleo';

export const COLORES: Record<string, string> = {
  PAGO: 'bg-exito text-white',
  FALTA: 'bg-peligro text-white',
  PAUSA: 'bg-info text-white',
  ABONO: 'bg-info text-white',
  SIN_REGISTRO: 'bg-superficie-2 text-texto-2 border border-borde',
};

export function Circulo({ celda, children }: { celda: Pick<CeldaHistorial, 'estado' | 'bajoMinimo'>; children: React.ReactNode }) {
  return (
    <span
      className={`inline-flex size-7 items-center justify-center rounded-full text-xs font-semibold cifras ${COLORES[celda.estado] ?? COLORES.SIN_REGISTRO} ${celda.bajoMinimo ? 'ring-2 ring-aviso ring-offset-1 ring-offset-superficie' : ''}`}
    >
      {children}
    </span>
  );
}

export function CeldaDelMes({ celda, alAbrir }: { celda: CeldaHistorial; alAbrir?(pago: number): void }) {
  const texto = nucleo.textoCeldaHistorial(celda, false);
  const ayuda = nucleo.ayudaCeldaHistorial(celda);
  const contenido = (
    <>
      <span className="text-[10px] text-texto-2">{celda.diaSemanaCorto}</span>
      <Circulo celda={celda}>{celda.diaMes}</Circulo>
      <span className="max-w-full truncate text-[11px] cifras">{texto}</span>
    </>
  );
  const clase = 'flex min-w-0 flex-col items-center gap-0.5 rounded-control px-1 py-1.5';
  if (celda.pagoId != null && alAbrir)
    return (
      <button type="button" title={ayuda} aria-label={ayuda} className={`${clase} hover:bg-superficie-2`} onClick={() => alAbrir(celda.pagoId!)}>
        {contenido}
      </button>
    );
  return (
    <div title={ayuda} aria-label={ayuda} className={clase}>
      {contenido}
    </div>
  );
}
