// The demo business's cash history, written after its twelve weeks of collections: the
// expense types, expenses, funds and withdrawals on the days they would have happened, one
// cut per member at the end of every day they worked (a few with a shortage and its
// reason), a payment corrected after its cut and an expense voided after its cut, so both
// cuts show "Tuvo cambios después". Today's shift stays open.
#include "calendario/fechas.hpp"
#include "comun/cripto.hpp"
#include "comun/error.hpp"
#include "comun/tiempo.hpp"
#include "demo/semilla.hpp"
#include "dinero/moneda.hpp"
#include "libro/negocio.hpp"
#include "libro/reloj.hpp"
#include "servicio.hpp"
#include "turno/turno.hpp"

namespace turno {
namespace {

struct Caja {
  nube::Semilla& s;
  nube::Contexto admin, colaborador;
  libro::Negocio negocio;
  std::uint32_t azar = 20260301;

  int entre(int a, int b) {
    azar = azar * 1664525u + 1013904223u;
    return a + static_cast<int>((azar >> 8) % static_cast<std::uint32_t>(b - a + 1));
  }
  std::string cuando(const std::string& fecha, int hora, int minuto = 0) const {
    std::int64_t t = negocio.cierreDe(fecha) - (21 * 60 - (hora * 60 + minuto)) * 60LL;
    return nube::instanteIso(nube::Reloj::time_point(std::chrono::seconds(t)));
  }
  Json llamar(const std::string& proc, Json p, const std::string& instante, bool comoColaborador = false) {
    p["p_empresa"] = s.empresaId;
    if (proc != "caja_tipos_gasto_guardar" && !p.contains("p_solicitud")) p["p_solicitud"] = nube::uuidNuevo();
    return libro::llamarEn(s.db, comoColaborador ? colaborador : admin, s.servicio.ajustes(), proc, p, instante);
  }
  const nube::Membresia* membresia(const nube::Contexto& c) const {
    for (const auto& m : c.membresias)
      if (m.empresaId == s.empresaId) return &m;
    return nullptr;
  }
  // Closes the member's shift with what was expected, or with a shortage in cash.
  void cerrar(const std::string& dia, bool comoColaborador) {
    const auto* m = membresia(comoColaborador ? colaborador : admin);
    if (!m) return;
    const std::string instante = cuando(dia, 19, comoColaborador ? 40 : 30);
    TurnoAbierto t = cargarTurno(s.db, negocio, m->usuario, instante);
    if (t.pagos.empty() && t.filasCaja.empty()) return;
    Json contado = Json::object();
    bool falta = false;
    for (const auto& f : t.formas) {
      long long c = f.registrado();
      if (f.forma == "Efectivo" && c > 5000 && entre(0, 9) == 0) c -= 100 * entre(2, 5) * 10, falta = true;
      contado[f.forma] = nucleo::deCentavos(c);
    }
    llamar("turno_cerrar", {{"p_contado", contado}, {"p_razon", falta ? Json("Se dio cambio de más") : Json()}},
           instante, comoColaborador);
  }
};

void escribirCaja(nube::Semilla& s) {
  Caja c{s};
  c.admin.usuario = nube::Usuario{.id = s.administradorId};
  c.admin.membresias = nube::Servicio::membresiasDe(s.db, s.administradorId);
  c.colaborador.usuario = nube::Usuario{.id = s.colaboradorId};
  c.colaborador.membresias = nube::Servicio::membresiasDe(s.db, s.colaboradorId);
  c.negocio = libro::cargarNegocio(s.db, s.empresaId);
  const auto* colab = c.membresia(c.colaborador);
  const bool colaboradorGasta = colab && colab->tienePermiso("caja_movimientos");
  const std::string inicio = nucleo::sumarDias(s.hoy, -84);

  c.llamar("caja_tipos_gasto_guardar", {{"p_tipos", {"Gasolina", "Papelería", "Sueldos", "Renta", "Comida"}}},
           c.cuando(inicio, 8));
  for (std::string dia = inicio; dia < s.hoy; dia = nucleo::sumarDias(dia, 1)) {
    const int n = nucleo::diasEntre(inicio, dia);
    if (n % 7 == 0)
      c.llamar("caja_registrar", {{"p_tipo", "Fondo"}, {"p_forma", "Efectivo"}, {"p_monto", 3000}, {"p_motivo", "Para prestar"}},
               c.cuando(dia, 9));
    if (n % 3 == 1)
      c.llamar("caja_registrar",
               {{"p_tipo", "Gasto"}, {"p_forma", "Efectivo"}, {"p_monto", 100 + 10 * c.entre(5, 20)},
                {"p_categoria", "Gasolina"}, {"p_motivo", "Gasolina de la moto"}},
               c.cuando(dia, 13), colaboradorGasta && n % 2 == 0);
    if (n % 14 == 5)
      c.llamar("caja_registrar",
               {{"p_tipo", "Gasto"}, {"p_forma", "Efectivo"}, {"p_monto", 85}, {"p_categoria", "Papelería"}},
               c.cuando(dia, 14));
    if (n % 28 == 27)
      c.llamar("caja_registrar",
               {{"p_tipo", "Retiro"}, {"p_forma", "Efectivo"}, {"p_monto", 2500}, {"p_motivo", "Retiro del dueño"}},
               c.cuando(dia, 18));
    c.cerrar(dia, false);
    c.cerrar(dia, true);
  }

  // A payment of a closed shift corrected later (the newest record of a client, which
  // nothing after it depends on), and an expense of a closed shift voided.
  const std::string ayer = nucleo::sumarDias(s.hoy, -1);
  auto pago = s.db.una(
      "SELECT p.id, p.monto_abonado FROM pagos p WHERE p.empresa_id = ? AND p.corte_id IS NOT NULL AND "
      "p.anulado_en IS NULL AND p.estado = 'Pago' AND p.origen = 'cobranza' AND p.monto_abonado >= 20000 AND "
      "p.id = (SELECT MAX(q.id) FROM pagos q WHERE q.empresa_id = p.empresa_id AND q.cliente_id = p.cliente_id) "
      "ORDER BY p.id DESC LIMIT 1",
      {s.empresaId});
  if (pago) try {
    const double nuevo = nucleo::deCentavos(pago->entero("monto_abonado") - 5000);
    Json sim = c.llamar("historial_preparar",
                        {{"p_pago", pago->entero("id")}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", nuevo}},
                        c.cuando(ayer, 20));
    if (sim.value("editable", false))
      c.llamar("historial_guardar",
               {{"p_pago", pago->entero("id")}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", nuevo},
                {"p_confirmar_menor", true}, {"p_motivo", "Se capturó de más"}, {"p_revision", sim["revision"]}},
               c.cuando(ayer, 20));
  } catch (const nube::ErrorServicio&) {
    // A record the ledger no longer lets correct: the demo goes without this change.
  }
  auto gasto = s.db.una("SELECT id FROM caja_movimientos WHERE empresa_id = ? AND tipo = 'Gasto' AND corte_id IS NOT "
                        "NULL ORDER BY id DESC LIMIT 1",
                        {s.empresaId});
  if (gasto)
    c.llamar("caja_anular", {{"p_id", gasto->entero("id")}, {"p_motivo", "Se registró dos veces"}}, c.cuando(ayer, 20, 10));
}

const nube::RegistroDePasoDeSemilla paso{200, "caja y cortes de turno", escribirCaja};

}  // namespace
}  // namespace turno
