// Follow-up notes in the demo history: calls, visits, WhatsApp messages and promises on
// the late clients in the days after their misses, and today's work half done, so the
// late list and the weekly management open with a believable story.
#include "calendario/fechas.hpp"
#include "comun/cripto.hpp"
#include "comun/tiempo.hpp"
#include "demo/semilla.hpp"
#include "libro/negocio.hpp"
#include "libro/reloj.hpp"
#include "servicio.hpp"

namespace atrasados {
namespace {

using Json = nlohmann::json;

const char* const NOTAS[] = {"No estaba, dejé recado con la vecina", "Dice que le pagan el viernes",
                             "Contestó, pide una semana más", "Cambió de turno en el trabajo",
                             "Promete ponerse al corriente", "Se le recordó su fecha de pago"};

void anotarHistoria(nube::Semilla& s) {
  nube::Contexto admin;
  admin.usuario = nube::Usuario{.id = s.administradorId};
  admin.membresias = nube::Servicio::membresiasDe(s.db, s.administradorId);
  const auto negocio = libro::cargarNegocio(s.db, s.empresaId);
  auto cuando = [&](const std::string& fecha, int hora) {
    std::int64_t t = negocio.cierreDe(fecha) - (libro::minutosDeHora(negocio.cierreHora) / 60 - hora) * 3600LL;
    // Never in the future: early in the morning today's notes are from a minute ago.
    const std::int64_t ahora =
        std::chrono::duration_cast<std::chrono::seconds>(nube::Reloj::now().time_since_epoch()).count();
    t = std::min(t, ahora - 60);
    return nube::instanteIso(nube::Reloj::time_point(std::chrono::seconds(t)));
  };
  auto anotar = [&](long long cliente, const std::string& fecha, int hora, const std::string& tipo, Json nota,
                    Json compromiso) {
    libro::llamarEn(s.db, admin, s.servicio.ajustes(), "gestion_cobro_anotar",
                    {{"p_empresa", s.empresaId}, {"p_solicitud", nube::uuidNuevo()}, {"p_cliente", cliente},
                     {"p_cobro", ""}, {"p_tipo", tipo}, {"p_nota", nota}, {"p_compromiso", compromiso}},
                    cuando(fecha, hora));
  };
  // Every miss of an active client over the history, oldest first.
  int n = 0;
  for (const auto& f : s.db.consultar("SELECT p.cliente_id, p.fecha FROM pagos p JOIN clientes c ON c.empresa_id = "
                                      "p.empresa_id AND c.id = p.cliente_id WHERE p.empresa_id = ? AND p.estado = "
                                      "'Falta' AND p.anulado_en IS NULL AND c.estado_credito = 'Activo' ORDER BY "
                                      "p.fecha, p.id",
                                      {s.empresaId})) {
    const long long cliente = f.entero("cliente_id");
    const std::string dia = nucleo::sumarDias(f.texto("fecha"), 1 + n % 2);
    if (dia >= s.hoy || n++ % 3 == 2) continue;
    const char* tipos[] = {"Llamada", "Visita", "WhatsApp", "Nota"};
    const std::string tipo = tipos[n % 4];
    Json compromiso = n % 5 == 0 ? Json(nucleo::sumarDias(dia, 3)) : Json();
    anotar(cliente, dia, 10 + n % 8, tipo, NOTAS[n % 6], compromiso);
  }
  // Today: a visit with a promise for one late client and a note alone for another.
  auto late = s.db.consultar("SELECT DISTINCT p.cliente_id FROM pagos p JOIN clientes c ON c.empresa_id = p.empresa_id "
                             "AND c.id = p.cliente_id WHERE p.empresa_id = ? AND p.estado = 'Falta' AND "
                             "c.estado_credito = 'Activo' AND c.saldo_actual > 0 ORDER BY p.cliente_id LIMIT 2",
                             {s.empresaId});
  if (!late.empty()) anotar(late[0].entero("cliente_id"), s.hoy, 9, "Visita", "Paga el sábado sin falta", nucleo::sumarDias(s.hoy, 2));
  if (late.size() > 1) anotar(late[1].entero("cliente_id"), s.hoy, 9, "Nota", "Pasar por la tarde", nullptr);
}

const nube::RegistroDePasoDeSemilla paso{220, "gestiones de cobranza", anotarHistoria};

}  // namespace
}  // namespace atrasados
