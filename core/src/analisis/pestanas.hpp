#pragma once
// What the "Resumen" and "Reporte" tabs of the analysis dialog show, as texts ready to draw,
// and the rows of the records table (also used for the records behind an answer).
#include "analisis/evaluacion.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct FilaDeRegistro {
  long long id = 0;
  std::string cobro;         // collection date
  std::string registro;      // "Registro #" + id
  std::string recepcion;     // receipt date, "No consta" or "No aplica"
  std::string estado;        // "Anulado", "Abono inicial" or the state
  std::string tono;          // "pago" (green), "falta" (red) or "neutro" (grey)
  bool corregido = false;
  std::string importe;       // amount, "Sin monto" or "Sin abono"
  bool tachado = false;      // voided: struck through and not added
  std::string registradoPor;
};
NUCLEO_REGISTRO(FilaDeRegistro, id, cobro, registro, recepcion, estado, tono, corregido, importe, tachado,
                registradoPor)

struct Mosaico {
  std::string titulo;
  std::string valor;
  std::string nota;
};
NUCLEO_REGISTRO(Mosaico, titulo, valor, nota)

struct MarcaReciente {
  std::string fecha;
  bool falta = false;
  std::string ayuda;  // date + " · " + state
};
NUCLEO_REGISTRO(MarcaReciente, fecha, falta, ayuda)

struct CajaDeEvolucion {
  std::string titulo;
  std::vector<MarcaReciente> marcas;
  std::string resumen;
};
NUCLEO_REGISTRO(CajaDeEvolucion, titulo, marcas, resumen)

struct PeriodoMostrado {
  std::string fecha;  // date, plus " · Abierto" while open
  std::string diferencia;
};
NUCLEO_REGISTRO(PeriodoMostrado, fecha, diferencia)

struct ResumenDelAnalisis {
  EvaluacionCliente evaluacion;
  std::string perfil;
  std::string lectura;  // "desde — hasta · n registros" or "Sin movimientos disponibles"
  bool importado = false;
  std::vector<Mosaico> mosaicos;
  std::string constancia;  // "80%" or "—"
  double porcentajePagos = 0;
  std::string pagos;   // "8 pagos"
  std::string faltas;  // "2 faltas"
  std::string notaConstancia;
  std::string abonoHabitual;
  std::string mayorRacha;
  std::string notaReferencias;
  std::vector<CajaDeEvolucion> evolucion;  // empty without records
  std::string notaCredito;
  std::vector<PeriodoMostrado> periodos;   // the last six, empty without a plan
};
NUCLEO_REGISTRO(ResumenDelAnalisis, evaluacion, perfil, lectura, importado, mosaicos, constancia, porcentajePagos,
                pagos, faltas, notaConstancia, abonoHabitual, mayorRacha, notaReferencias, evolucion, notaCredito,
                periodos)

struct ReporteDelAnalisis {
  EvaluacionCliente evaluacion;
  std::string rango;   // "1 mar 2026 a 10 mar 2026."
  std::vector<Mosaico> mosaicos;
  std::string titulo;  // "Movimientos del periodo (n)"
  std::vector<PagoAnalisis> registros;
  std::vector<FilaDeRegistro> filas;
  std::string nota;
  std::string vacio;   // shown instead of the table when there are no records
};
NUCLEO_REGISTRO(ReporteDelAnalisis, evaluacion, rango, mosaicos, titulo, registros, filas, nota, vacio)

struct RegistrosVisibles {
  int mostrados = 0;
  std::string linea;  // "20 de 35 movimientos"
};
NUCLEO_REGISTRO(RegistrosVisibles, mostrados, linea)

FilaDeRegistro filaDeRegistro(const PagoAnalisis& registro);
// The records table shows 20 records and 30 more at each "Mostrar más".
RegistrosVisibles registrosVisibles(int total, int vecesMostrarMas);
ResumenDelAnalisis resumenDelAnalisis(const DatosAnalisis& datos);
ReporteDelAnalisis reporteDelAnalisis(const DatosAnalisis& datos, std::optional<RangoConsulta> rango);
// The report range is usable when both dates are set, in order, and not after today.
std::optional<std::string> revisarRangoDelReporte(std::optional<RangoConsulta> rango, std::string hoy);
std::string pieDelAnalisis(const DatosAnalisis& datos);
std::string mensajeDeErrorDelAnalisis(std::optional<std::string> codigo, std::optional<std::string> mensaje);

}  // namespace nucleo
