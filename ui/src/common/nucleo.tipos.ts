// Compile-time checks of the rules module's generated declarations: each line marked below
// must stay an error for `tsc`, so a rule or record changed in core/ fails the build here.
import { nucleo, type Periodo } from './nucleo';

export function comprobacionesDeTipos(periodo: Periodo) {
  void nucleo.sumarDias('2026-01-01', 3);
  void nucleo.inicioDelPeriodo('2026-01-01', periodo);
  // an argument record may leave fields out or null, as the readers take it
  void nucleo.inicioDelPeriodo('2026-01-01', { inicio: 4, anterior: null });
  // a trailing optional argument may be left out
  void nucleo.cobroDelPeriodo('2026-01-01');
  // @ts-expect-error an argument of the wrong type
  void nucleo.sumarDias('2026-01-01', 'tres');
  // @ts-expect-error a required argument left out
  void nucleo.sumarDias('2026-01-01');
  // @ts-expect-error a field the record does not have
  void nucleo.inicioDelPeriodo('2026-01-01', { inicioo: 4 });
  // @ts-expect-error a field of the wrong type
  void nucleo.inicioDelPeriodo('2026-01-01', { inicio: '4' });
  // @ts-expect-error an answer is typed: a date text is no number
  const dias: number = nucleo.fechaCorta('2026-01-01');
  // @ts-expect-error answers are complete records: a field that is not there
  void nucleo.monedaActual().codigoIso;
  // @ts-expect-error a rule the module does not export
  void nucleo.reglaQueNoExiste();
  // @ts-expect-error constants are read-only
  nucleo.diasSemana = [];
  return dias;
}
