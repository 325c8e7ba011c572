#pragma once
// What the late-clients screen and the dashboard's risk card show of a late client (the
// record `Atrasado`, in cobranza/atraso.hpp beside its estimated amount): the
// period words, whether it was attended today, its telephone and WhatsApp links, the last
// follow-up as a line, the colour bucket of its weeks late, the weeks filters and tabs, the
// distribution of the late money and the spreadsheet sheets.
#include "cobranza/atraso.hpp"
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// "1 semana", "3 quincenas", "2 meses".
std::string periodosEnPalabras(int cantidad, std::string frecuencia);
// The service's flag when it sends one; else a visit, call or message dated today.
bool atendidoHoy(const Atrasado& cliente, std::string hoy);
// "tel:+5255…" with at least 7 digits or "+", else the bare "tel:".
std::string enlaceTelefono(std::optional<std::string> telefono);
// Click-to-chat for more than 10 digits as they are, for 7 to 10 with the country code
// first; "whatsapp://" with fewer than 7.
std::string enlaceWhatsApp(std::optional<std::string> telefono, std::optional<std::string> codigoPais);
// "Llamada 26 ene 2026 (dueno) · dice que paga · promete pagar el 30 ene 2026"; "" without one.
std::string textoGestion(std::optional<GestionCobro> gestion);
// The type as the screen names it ("Visitado" for a visit).
std::string nombreDeTipoGestion(std::string tipo);

// Colour buckets. Management chips: 1, 2, 3, 4–5, 6 or more (anything else counts as 6+).
// Ranked list, distribution and the dashboard's tabs: 1 or fewer, 2, 3, 4, 5 or more.
struct Cubeta {
  int indice = 0;  // 0…4
  std::string etiqueta;
  std::string color;  // sky, amber, orange, purple, red
};
NUCLEO_REGISTRO(Cubeta, indice, etiqueta, color)
Cubeta cubetaDeGestion(int semanas);
Cubeta cubetaDeAtraso(int semanas);

// The weeks-late filter: todos, 1, 2, 3, 4, 5 (5 or more).
struct OpcionSemanas {
  std::string clave;
  std::string etiqueta;  // "1 semana"
  std::string corta;     // "1 s"
};
NUCLEO_REGISTRO(OpcionSemanas, clave, etiqueta, corta)
std::vector<OpcionSemanas> opcionesSemanas();
bool coincideSemanas(std::string clave, int semanas);

// The dashboard's weeks-late tabs: 1 "1 sem" … 5 "5+ sem" with description and colour.
struct PestanaAtraso {
  int semanas = 0;
  std::string etiqueta;
  std::string descripcion;
  std::string color;
};
NUCLEO_REGISTRO(PestanaAtraso, semanas, etiqueta, descripcion, color)
std::vector<PestanaAtraso> pestanasAtraso();
bool enPestanaAtraso(int pestana, int semanas);

// The distribution bar of the late money: one segment per bucket with money, each as wide
// as max(2, round(amount ÷ total × 100)) percent.
struct SegmentoAtraso {
  Cubeta cubeta;
  double monto = 0;
  int ancho = 0;
};
NUCLEO_REGISTRO(SegmentoAtraso, cubeta, monto, ancho)
struct DistribucionAtraso {
  double total = 0;
  std::vector<SegmentoAtraso> segmentos;  // empty when the total is 0 or less
};
NUCLEO_REGISTRO(DistribucionAtraso, total, segmentos)
DistribucionAtraso distribucionAtraso(const std::vector<Atrasado>& clientes);
// A bar of a ranked row: max(minimo, round(monto ÷ mayor × 100)) percent (mayor at least 1).
int anchoDeBarra(double monto, double mayor, int minimo);
// The ranked list: by estimated late amount, largest first, then by weeks.
std::vector<Atrasado> ordenarAtrasados(std::vector<Atrasado> clientes);

// A sheet as the workbook writer takes it.
struct HojaAtrasados {
  std::string nombre;
  std::optional<std::string> titulo;
  std::vector<std::string> encabezados;
  Json filas = Json::array();
  std::vector<int> dinero;
};
NUCLEO_REGISTRO(HojaAtrasados, nombre, titulo, encabezados, filas, dinero)
// One sheet of late clients ("Cobro pendiente" instead of "Atraso" when they carry a date).
HojaAtrasados filasAtrasados(const std::vector<Atrasado>& clientes, std::string nombre, std::optional<std::string> titulo);
// The six sheets: Todos, 1 semana … 5 o más semanas.
std::vector<HojaAtrasados> libroAtrasados(const std::vector<Atrasado>& clientes);

}  // namespace nucleo
