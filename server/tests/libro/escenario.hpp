#pragma once
// A business with its administrator and cashier, and calls to the ledger's procedures at
// fixed local times of the business (America/Mexico_City, UTC-6), so each scenario runs on
// the dates it names.
#include "../ayuda.hpp"
#include "comun/cripto.hpp"
#include "libro/cierre.hpp"
#include "libro/negocio.hpp"
#include "libro/reloj.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace prueba {

using Json = nlohmann::json;

// "2026-01-05 10:00" local time of the business as an ISO instant in UTC.
inline std::string local(const std::string& fechaHora) {
  libro::Negocio n;
  int h = std::stoi(fechaHora.substr(11, 2)), m = std::stoi(fechaHora.substr(14, 2));
  const std::int64_t fin = n.cierreDe(fechaHora.substr(0, 10)) - (21 * 60 - (h * 60 + m)) * 60LL;
  return nube::instanteIso(nube::Reloj::time_point(std::chrono::seconds(fin)));
}

inline Json credito(double capital, Json cambios = Json::object()) {
  Json c{{"fecha", "2026-01-05"},       {"frecuencia_pago", "Semanal"}, {"capital", capital},
         {"pago_minimo", 0},            {"interes_tipo", "Sin interes"}, {"interes_valor", 0},
         {"interes_frecuencia", "Mensual"}, {"mora_tipo", "Sin mora"},  {"mora_valor", 0},
         {"plazo", nullptr},            {"entrega", "Efectivo"}};
  for (auto it = cambios.begin(); it != cambios.end(); ++it) c[it.key()] = it.value();
  return c;
}

class Libro : public ::testing::Test {
 protected:
  Libro() : e(crearEmpresaDePrueba(*s.servicio, "Préstamos Prueba", {"cobranza_registrar"})) {
    admin = contextoDe(*s.servicio, e.adminId);
    cajero = contextoDe(*s.servicio, e.cajeroId);
  }

  Json llamar(const std::string& proc, Json p, const std::string& cuando, const nube::Contexto* quien = nullptr) {
    p["p_empresa"] = e.id;
    if (!p.contains("p_solicitud")) p["p_solicitud"] = nube::uuidNuevo();
    auto db = s.servicio->base().tomar();
    return libro::llamarEn(*db, quien ? *quien : admin, s.servicio->ajustes(), proc, p, local(cuando));
  }
  // The refusal's sentence, or "" when the call succeeded.
  std::string rechazo(const std::string& proc, Json p, const std::string& cuando, const nube::Contexto* quien = nullptr) {
    try {
      llamar(proc, std::move(p), cuando, quien);
    } catch (const nube::ErrorServicio& x) {
      return x.mensaje;
    }
    return "";
  }

  long long alta(const std::string& nombre, Json cred, const std::string& cuando = "2026-01-05 10:00") {
    return llamar("clientes_crear", {{"p_datos", {{"nombre", nombre}}}, {"p_credito", cred}}, cuando)["cliente_id"];
  }
  Json plan(long long cliente, const std::string& estado, const std::string& cuando) {
    return llamar("cobranza_preparar", {{"p_cliente", cliente}, {"p_estado", estado}}, cuando);
  }
  // Prepares and registers, as the collection dialog does.
  Json cobrar(long long cliente, const std::string& estado, double monto, const std::string& cuando) {
    Json pl = plan(cliente, estado, cuando);
    return llamar("cobranza_registrar",
                  {{"p_cliente", cliente}, {"p_estado", estado}, {"p_revision", pl["revision"]}, {"p_monto", monto},
                   {"p_confirmar_menor", true}, {"p_forma_pago", estado == "Pago" ? Json("Efectivo") : Json()}},
                  cuando);
  }
  // What the service's timer does at that moment: closes the periods whose hour passed.
  void cerrar(const std::string& cuando) {
    auto db = s.servicio->base().tomar();
    nube::datos::Transaccion t(*db);
    libro::cerrarPeriodosVencidos(*db, libro::cargarNegocio(*db, e.id), nube::segundosUnix(nube::leerInstante(local(cuando))));
    t.confirmar();
  }
  Json fila(const std::string& sql, nube::datos::Parametros p = {}) {
    auto db = s.servicio->base().tomar();
    auto f = db->una(sql, p);
    if (!f) return nullptr;
    Json j = Json::object();
    for (size_t i = 0; i < f->size(); ++i) j[f->columnas()[i]] = (*f)[i];
    return j;
  }
  Json cliente(long long id) { return fila("SELECT * FROM clientes WHERE empresa_id = ? AND id = ?", {e.id, id}); }
  double saldo(long long id) { return cliente(id)["saldo_actual"].get<long long>() / 100.0; }
  // Every stored balance must follow from the rows: credit = total + charges − allocations + effects.
  void comprobarIdentidad(long long id);

  ServicioDePrueba s;
  EmpresaDePrueba e;
  nube::Contexto admin, cajero;
};

}  // namespace prueba
