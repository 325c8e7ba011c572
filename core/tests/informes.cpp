// The printed weekly report: the sections it shows and leaves out, its figures and its
// exact colours, for an open and a closed week.
#include "informes/semana.hpp"

#include <gtest/gtest.h>

namespace nucleo {
namespace {

// Builds one week by hand, renders it with reporteSemanal and searches the HTML for exact
// fragments. Client 7 has two rows, a delivery payment of 300 and a payment of 250, which add up
// to cobrado and to the Efectivo total of 550. The totals are typed separately from the rows, so a
// change to one must be carried to the other.
SemanaCobro semanaDePrueba(bool abierta) {
  SemanaCobro s;
  s.fecha = "2026-01-25";
  s.desde = "2026-01-23";
  s.hasta = "2026-01-29";
  s.abierta = abierta;
  s.cobrado = 550;
  s.esperado = 1200;
  s.pagaron = 1;
  s.faltas = 1;
  s.pendientes = 2;
  s.filas = {
      {7, "Rosa Abono", "5511", "Abono inicial", false, 300, 0, 0, "Efectivo", "dueno", "2026-01-24"},
      {7, "Rosa Abono", "5511", "Pago", false, 250, 250, 0, "Efectivo", "dueno", "2026-01-25"},
      {8, "Juan Falta", "5522", "Falta", false, 0, 250, 50, std::nullopt, "dueno", "2026-01-25"},
      {9, "Eva Pendiente", std::nullopt, "Pendiente", false, 0, 250, 0, std::nullopt, std::nullopt, std::nullopt},
  };
  s.por_forma = {{"Efectivo", 2, 550}};
  return s;
}

bool contiene(const std::string& html, const std::string& parte) { return html.find(parte) != std::string::npos; }

// The missing amount is 1200 - 550 = 650. Four rows give three clients because client 7 counts
// once, while Pendientes 2 follows the pendientes field, since only one row has that state. The
// business name must come out with its angle brackets escaped.
TEST(ReporteSemanal, SemanaEnCursoConAbonosAlEntregar) {
  const std::string html = reporteSemanal(semanaDePrueba(true), "Préstamos <Rosa>");
  struct {
    const char* parte;
  } esperadas[] = {
      {"Reporte semanal de cobranza"},
      {"Préstamos &lt;Rosa&gt; · Cobro del <b>25 ene 2026</b> (23 ene 2026 al 29 ene 2026) · En curso"},
      {"border-bottom:2px solid #2563eb"},
      {">46%</text>"},  // 550 of 1200
      {"Faltó por cobrar"},
      {"color:#d97706\">$650.00"},
      {"color:#059669\">$550.00"},
      {"Abonos al entregar: ya incluidos en cobrado"},
      {"$300.00"},
      {"Distribución de clientes (3)"},
      {"Pendientes 2"},
      {"#94a3b8"},
      {"Con falta (1)"},
      {"Juan Falta"},
      {"Pagaron menos del mínimo (0)"},
      {"Sin cortes en este periodo."},
      {"fill=\"#2563eb\""},
  };
  for (const auto& e : esperadas) EXPECT_TRUE(contiene(html, e.parte)) << e.parte;
  // The client's total over the period holds both of its rows.
  EXPECT_TRUE(contiene(html, "<td>Rosa Abono</td><td>$550.00</td><td>$300.00</td>")) << html;
}

// The pendientes field is still 2 and a pending row remains, so the word disappears because the
// week is closed. Erasing the first row removes the only delivery payment, and with it that
// section.
TEST(ReporteSemanal, SemanaCerradaSinEntradas) {
  auto s = semanaDePrueba(false);
  s.cobrado = 0;
  for (auto& f : s.filas) f.monto = 0;
  s.filas.erase(s.filas.begin());
  s.por_forma.clear();
  const std::string html = reporteSemanal(s, "Negocio");
  EXPECT_FALSE(contiene(html, "En curso"));
  EXPECT_FALSE(contiene(html, "Pendientes"));
  EXPECT_FALSE(contiene(html, "Abonos al entregar"));
  EXPECT_TRUE(contiene(html, "Sin entradas registradas en esta semana."));
  EXPECT_TRUE(contiene(html, "Sin cobros registrados."));
  EXPECT_TRUE(contiene(html, ">0%</text>"));
}

}  // namespace
}  // namespace nucleo
