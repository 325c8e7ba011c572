#include "puente/guion_puente.hpp"

#include "identidad.hpp"

namespace tandara {

std::string guionDelPuente(const std::string& plataforma, const std::optional<DatosDeLaNube>& nube) {
  nucleo::Json configuracion = {{"plataforma", plataforma}, {"version", VERSION}, {"nube", nullptr}};
  if (nube) configuracion["nube"] = {{"url", nube->url}, {"clave", nube->clave}};
  std::string guion = plantillaDelPuente();
  const std::string marca = "__CONFIGURACION__";
  // JSON is a JavaScript expression; escaping keeps U+2028/2029 and "<" harmless too.
  const std::string valor = configuracion.dump(-1, ' ', true);
  guion.replace(guion.find(marca), marca.size(), valor);
  return guion;
}

}  // namespace tandara
