/*
 * Puts a guard in front of the embedded service and adds two routes: one serves the bridge script,
 * the other runs host commands. A command call must pass the guard, is then parsed, has its packed
 * bytes unpacked, runs under the mutex and goes back as JSON. The lambdas hold references to the
 * service and the Anfitrion, so both must stay alive while requests are served.
 */
#include "anfitrion.hpp"

#include "comun/cripto.hpp"
#include "puente/guion_puente.hpp"
#include "servicio.hpp"

#include <sodium.h>

namespace tandara::windows {

namespace {

using Resultado = httplib::Server::HandlerResponse;

// Handled ends the request inside the guard. The route handler ignores the result, so it needs its
// own return after calling this.
Resultado rechazar(httplib::Response& res, int estado, const std::string& mensaje) {
  res.status = estado;
  res.set_header("Cache-Control", "no-store");
  res.set_content(nucleo::Json{{"ok", false}, {"mensaje", mensaje}}.dump(), "application/json; charset=utf-8");
  return Resultado::Handled;
}

bool empiezaCon(const std::string& t, const char* p) { return t.rfind(p, 0) == 0; }

}  // namespace

std::string llaveNueva() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  static const char* hex = "0123456789abcdef";
  std::string t;
  for (unsigned char b : bytes) {
    // High four bits first, so 0xAF becomes "af" and the whole secret has 64 characters.
    t.push_back(hex[b >> 4]);
    t.push_back(hex[b & 15]);
  }
  return t;
}

std::string direccionDeEntrada(const Anfitrion& a) {
  return "http://127.0.0.1:" + std::to_string(a.puerto) + "/?llave=" + a.llave;
}

void instalarAnfitrion(nube::Servicio& servicio, Anfitrion& a) {
  const std::string puerto = std::to_string(a.puerto);
  const std::string origen = "http://127.0.0.1:" + puerto;
  // The port is copied into these strings at installation, so a later change to a.puerto has no
  // effect here; the secret is read on each request.
  servicio.http().fijarGuardia([&a, origen, puerto](const httplib::Request& req, httplib::Response& res) {
    const std::string host = req.get_header_value("Host");
    if (host != "127.0.0.1:" + puerto && host != "localhost:" + puerto)
      return rechazar(res, 421, "Este programa sólo atiende su propia dirección local.");
    if (!empiezaCon(req.path, "/anfitrion/")) return Resultado::Unhandled;
    // Nothing of the host answers a preflight: no other origin may even ask.
    if (req.method == "OPTIONS") return rechazar(res, 403, "No permitido.");
    // The bridge script passes without origin or secret, because a script tag cannot send a custom
    // header.
    if (req.path != RUTA_INVOCAR) return Resultado::Unhandled;
    if (req.get_header_value("Origin") != origen) return rechazar(res, 403, "Origen no permitido.");
    if (!nube::igualesEnTiempoConstante(req.get_header_value(CABECERA_LLAVE), a.llave))
      return rechazar(res, 403, "El programa se reinició: vuelve a abrirlo desde Tandara Morvik.");
    return Resultado::Unhandled;
  });

  servicio.http().Get(RUTA_PUENTE, [&servicio](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(guionDelPuente("windows", DatosDeLaNube{"", servicio.ajustes().clave_publica}),
                    "text/javascript; charset=utf-8");
  });

  servicio.http().Post(RUTA_INVOCAR, [&a](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    nucleo::Json pedido;
    try {
      pedido = nucleo::Json::parse(req.body);
    } catch (const std::exception&) {
      rechazar(res, 400, "Petición mal formada.");
      return;
    }
    if (!pedido.is_object() || !pedido.contains("comando") || !pedido["comando"].is_string()) {
      rechazar(res, 400, "Petición mal formada.");
      return;
    }
    nucleo::Json argumentos = pedido.value("argumentos", nucleo::Json::object());
    desempacarBytes(argumentos);
    Respuesta r;
    {
      // The server may run handlers in parallel; the lock covers the command but not parsing or
      // serialising.
      std::lock_guard l(a.uno);
      r = atenderComando(*a.plataforma, pedido["comando"].get<std::string>(), argumentos);
    }
    nucleo::Json cuerpo = r.ok ? nucleo::Json{{"ok", true}, {"valor", r.valor}}
                               : nucleo::Json{{"ok", false}, {"mensaje", r.mensaje}};
    // A command that fails still answers 200, with ok false; the 4xx codes mean it never ran.
    res.status = 200;
    // With replace, invalid UTF-8 in a result becomes U+FFFD; the default handler would throw.
    res.set_content(cuerpo.dump(-1, ' ', false, nucleo::Json::error_handler_t::replace), "application/json; charset=utf-8");
  });
}

}  // namespace tandara::windows
