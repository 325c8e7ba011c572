// Twelve weeks of believable history for the demo business, written by the ledger's own
// procedures on the days they would have been called: about forty clients with weekly,
// fortnightly and monthly credits of every interest type, payments, misses, late clients,
// a settled client and one sent to the bureau.
#include "calendario/fechas.hpp"
#include "comun/cripto.hpp"
#include "comun/tiempo.hpp"
#include "demo/semilla.hpp"
#include "libro/negocio.hpp"
#include "libro/reloj.hpp"
#include "servicio.hpp"

#include <array>
#include <cstdint>

namespace libro {
namespace {

using Json = nlohmann::json;

// The position in this list decides a client's start day, profile and credit terms, so reordering
// names changes the story of each one moved. Positions 6 and 13 have roles of their own in
// escribirHistoria.
const std::array<const char*, 40> NOMBRES = {
    "María Guadalupe Hernández", "José Luis Martínez",   "Rosa Elena Castillo",  "Juan Carlos Ramírez",
    "Ana Lucía Torres",          "Francisco Javier Ruiz", "Patricia Morales",     "Miguel Ángel Flores",
    "Verónica Sánchez",          "Jorge Alberto Díaz",   "Leticia Gómez",        "Ricardo Vázquez",
    "Claudia Jiménez",           "Fernando Reyes",       "Adriana Mendoza",      "Alejandro Cruz",
    "Silvia Ortiz",              "Roberto Gutiérrez",    "Gabriela Chávez",      "Eduardo Romero",
    "Mónica Herrera",            "Arturo Medina",        "Lorena Aguilar",       "Sergio Castro",
    "Norma Vargas",              "Raúl Salazar",         "Teresa Domínguez",     "Héctor Guerrero",
    "Martha Rojas",              "Óscar Navarro",        "Alicia Ríos",          "Jesús Campos",
    "Beatriz Luna",              "Manuel Delgado",       "Irene Cortés",         "Víctor Espinoza",
    "Susana Fuentes",            "Armando Peña",         "Carmen Ibarra",        "Daniel Soto"};

const std::array<const char*, 3> FRECUENCIAS = {"Semanal", "Quincenal", "Mensual"};
// Picked by i % 4 while the frequency is picked by i % 3, so twelve clients in a row cover each
// pairing of the two lists once.
const std::array<const char*, 4> INTERESES = {"Sin interes", "Monto fijo", "Porcentaje unico", "Porcentaje periodico"};

// A small fixed generator, so every demo business gets the same story.
struct Azar {
  // Each draw advances this state, so adding, removing or moving a call to entre changes every
  // later draw.
  std::uint32_t estado = 20260105;
  int entre(int a, int b) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
    estado = estado * 1664525u + 1013904223u;
    // Both ends are included: entre(0, 10) takes the remainder by 11. The low eight bits are
    // dropped because they repeat with short periods in this kind of generator. b must not be
    // below a.
    return a + static_cast<int>((estado >> 8) % static_cast<std::uint32_t>(b - a + 1));
  }
};

struct Historia {
  nube::Semilla& s;
  nube::Contexto admin, colaborador;
  Negocio negocio;

  // The hour is counted back from the day's close, with 21 standing for the close itself: 10 falls
  // eleven hours before it, 12 nine and 17 four. Calls made with those hours therefore belong to a
  // day still open.
  std::string cuando(const std::string& fecha, int hora) const {
    std::int64_t t = negocio.cierreDe(fecha) - (21 - hora) * 3600LL;
    return nube::instanteIso(nube::Reloj::time_point(std::chrono::seconds(t)));
  }
  // Takes the parameters by value, so the business and request identifier added here stay out of
  // the caller's object. negocio and both contexts must be filled in first.
  Json llamar(const std::string& proc, Json p, const std::string& fecha, int hora, bool comoColaborador = false) {
    p["p_empresa"] = s.empresaId;
    // A fresh identifier makes each call a new request, not a repeat of an earlier one.
    if (!p.contains("p_solicitud")) p["p_solicitud"] = nube::uuidNuevo();
    return llamarEn(s.db, comoColaborador ? colaborador : admin, s.servicio.ajustes(), proc, p, cuando(fecha, hora));
  }
  // Reads the stored row directly, so amounts are in hundredths. The id must belong to an existing
  // client of this business; a null next date becomes an empty string, which equals no day.
  Json cliente(long long id) {
    auto f = s.db.una("SELECT estado_credito, saldo_actual, proxima_fecha, pago_minimo FROM clientes WHERE "
                      "empresa_id = ? AND id = ?",
                      {s.empresaId, id});
    return Json{{"estado", f->texto("estado_credito")},
                {"saldo", f->entero("saldo_actual")},
                {"proxima", f->textoOpcional("proxima_fecha").value_or("")},
                {"minimo", f->entero("pago_minimo")}};
  }
};

// Walks day by day from twelve weeks ago to yesterday. Each day first registers the clients who
// start then and afterwards visits every registered client, whose state is read anew because
// earlier calls and closes change it.
void escribirHistoria(nube::Semilla& s) {
  Historia h{s};
  h.admin.usuario = nube::Usuario{.id = s.administradorId};
  // llamarEn demands membership, so a context without these rows could not make the calls.
  h.admin.membresias = nube::Servicio::membresiasDe(s.db, s.administradorId);
  h.colaborador.usuario = nube::Usuario{.id = s.colaboradorId};
  h.colaborador.membresias = nube::Servicio::membresiasDe(s.db, s.colaboradorId);
  h.negocio = cargarNegocio(s.db, s.empresaId);
  // Without the permission to register collections, the administrator makes all of them.
  bool colaboradorCobra = false;
  for (const auto& m : h.colaborador.membresias)
    if (m.empresaId == s.empresaId && m.tienePermiso("cobranza_registrar")) colaboradorCobra = true;

  Azar azar;
  const std::string inicio = nucleo::sumarDias(s.hoy, -84);
  struct Ficha {
    long long id = 0;
    std::string alta;
    int perfil = 0;  // 0 punctual, 1 irregular, 2 late
    int faltasSeguidas = 0;
  };
  std::vector<Ficha> fichas;
  for (size_t i = 0; i < NOMBRES.size(); ++i) {
    Ficha f;
    // Starts are three days apart and wrap at 56: client 18 starts on day 54, client 19 on day 1.
    // The latest is day 55, so everyone has at least four weeks of history.
    f.alta = nucleo::sumarDias(inicio, static_cast<int>((i * 3) % 56));
    // The late test comes first: client 13 meets both conditions and is late, not irregular.
    f.perfil = i % 9 == 4 ? 2 : (i % 4 == 1 ? 1 : 0);
    fichas.push_back(f);
  }
  const std::string liquidador = NOMBRES[6], alBuro = NOMBRES[13];
  // The dates are compared as text, which needs a form whose text order is date order. Today is
  // left out.
  for (std::string dia = inicio; dia < s.hoy; dia = nucleo::sumarDias(dia, 1)) {
    // New clients of the day.
    for (size_t i = 0; i < fichas.size(); ++i) {
      auto& f = fichas[i];
      if (f.alta != dia) continue;
      const std::string frecuencia = FRECUENCIAS[i % 3];
      const std::string interes = INTERESES[i % 4];
      const double capital = 1000 + 500 * azar.entre(0, 10);
      // For i = 5 this gives a monthly credit with a fixed interest of 300, a 3 percent late
      // charge and a minimum of 900.
      Json credito{{"fecha", dia},
                   {"frecuencia_pago", frecuencia},
                   {"capital", capital},
                   {"interes_tipo", interes},
                   {"interes_valor", interes == "Monto fijo" ? 300.0 : (interes == "Sin interes" ? 0.0 : (interes == "Porcentaje periodico" ? 4.0 : 20.0))},
                   {"interes_frecuencia", frecuencia == "Semanal" ? "Semanal" : "Mensual"},
                   {"mora_tipo", i % 3 == 0 ? "Sin mora" : (i % 3 == 1 ? "Monto fijo" : "Porcentaje")},
                   {"mora_valor", i % 3 == 0 ? 0.0 : (i % 3 == 1 ? 50.0 : 3.0)},
                   {"pago_minimo", frecuencia == "Semanal" ? 250 : (frecuencia == "Quincenal" ? 500 : 900)},
                   {"plazo", nullptr},
                   {"entrega", i % 5 == 3 ? "Mercancía" : (i % 7 == 2 ? "Transferencia" : "Efectivo")}};
      Json datos{{"nombre", NOMBRES[i]},
                 {"telefono", "55" + std::to_string(10000000 + azar.entre(0, 89999999))},
                 {"direccion", "Calle " + std::to_string(azar.entre(1, 90)) + " #" + std::to_string(azar.entre(1, 400))},
                 {"tiene_aval", i % 6 == 0},
                 {"aval_nombre", i % 6 == 0 ? Json("Aval de " + std::string(NOMBRES[i])) : Json()}};
      Json r;
      // Clients 5, 13, 21, 29 and 37 start with a cash payment of 200.
      if (i % 8 == 5) {
        r = h.llamar("clientes_crear_con_abono",
                     {{"p_datos", datos}, {"p_credito", credito},
                      {"p_abono", {{"monto", 200}, {"forma_pago", "Efectivo"}, {"cubre_primer_cobro", false}}}},
                     dia, 10);
      } else {
        r = h.llamar("clientes_crear", {{"p_datos", datos}, {"p_credito", credito}}, dia, 10);
      }
      // A nonzero id is what marks the client as registered for the collections below.
      f.id = r["cliente_id"];
    }
    // The day's collections.
    for (auto& f : fichas) {
      if (!f.id) continue;
      Json k = h.cliente(f.id);
      // The position within the vector recovers the name, since fichas was filled in the order of
      // NOMBRES.
      const std::string nombre = NOMBRES[&f - &fichas[0]];
      if (nombre == liquidador && k["estado"] == nucleo::ESTADO_ACTIVO && nucleo::diasEntre(f.alta, dia) == 35) {
        h.llamar("clientes_liquidar", {{"p_cliente", f.id}}, dia, 11);
        continue;
      }
      if (nombre == alBuro && k["estado"] == nucleo::ESTADO_ACTIVO && f.faltasSeguidas >= 3) {
        h.llamar("clientes_mandar_a_buro", {{"p_cliente", f.id}}, dia, 11);
        continue;
      }
      // The draw comes last, so it is spent only on a bureau client on the collection weekday; one
      // time in three a payment follows, of 300 at most.
      if (k["estado"] == nucleo::ESTADO_BURO && nucleo::diaSemana(dia) == h.negocio.diaCobro && azar.entre(0, 2) == 0) {
        Json plan = h.llamar("cobranza_preparar", {{"p_cliente", f.id}, {"p_estado", nucleo::TIPO_PAGO}}, dia, 12);
        h.llamar("cobranza_registrar", {{"p_cliente", f.id}, {"p_estado", nucleo::TIPO_PAGO}, {"p_revision", plan["revision"]},
                                        {"p_monto", std::min(300.0, std::floor(plan["total"].get<double>()))},
                                        {"p_confirmar_menor", true}, {"p_forma_pago", "Efectivo"}},
                 dia, 12);
        continue;
      }
      if (k["estado"] != nucleo::ESTADO_ACTIVO || k["proxima"] != dia) continue;
      // One draw settles payment, capture, collector, halving and hour, so each due client uses up
      // exactly one number here.
      const int tirada = azar.entre(0, 99);
      const bool paga = nombre == alBuro ? false : (f.perfil == 0 ? tirada < 92 : (f.perfil == 1 ? tirada < 70 : tirada < 35));
      // A punctual client fails on 92 to 99, and of those 93, 96 and 99 are left without a record.
      const bool sinCaptura = !paga && tirada % 3 == 0;  // the close marks it
      if (sinCaptura) {
        ++f.faltasSeguidas;
        continue;
      }
      const std::string estado = paga ? nucleo::TIPO_PAGO : nucleo::TIPO_FALTA;
      // A multiple of four is even, so the collaborator's registrations fall at hour 17.
      const bool porColaborador = colaboradorCobra && tirada % 4 == 0;
      Json plan = h.llamar("cobranza_preparar", {{"p_cliente", f.id}, {"p_estado", estado}}, dia, 12, porColaborador);
      double monto = 0;
      if (paga) {
        const double total = plan["total"].get<double>();
        double sugerido = plan["sugerido"].get<double>();
        if (f.perfil == 1 && tirada % 5 == 0) sugerido = std::floor(sugerido / 2);
        // A suggestion of 250 against a total of 180.40 gives 180, in whole units and never above
        // the debt.
        monto = std::min(std::max(sugerido, 1.0), std::floor(total));
        // With a total of 0.60 the line above gives 0, so the remainder is paid exactly.
        if (total < 1) monto = total;
        if (monto <= 0) continue;
      }
      // Sends back the revision from the plan just prepared. A miss goes with amount 0 and no
      // payment form.
      h.llamar("cobranza_registrar",
               {{"p_cliente", f.id}, {"p_estado", estado}, {"p_revision", plan["revision"]}, {"p_monto", monto},
                {"p_confirmar_menor", true}, {"p_forma_pago", paga ? Json("Efectivo") : Json()}},
               dia, tirada % 2 ? 12 : 17, porColaborador);
      // Any payment, even a halved one, restarts the count that sends the client at position 13 to
      // the bureau.
      f.faltasSeguidas = paga ? 0 : f.faltasSeguidas + 1;
    }
  }
}

const nube::RegistroDePasoDeSemilla paso{100, "historia de clientes y cobranza", escribirHistoria};

}  // namespace
}  // namespace libro
