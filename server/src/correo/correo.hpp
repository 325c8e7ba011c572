#pragma once
// Outgoing mail: SMTP through libcurl when smtp_servidor is set; otherwise each message is
// written as one JSON file {para, asunto, texto, enviado_en} in <datos>/correo/, so one PC
// works offline and tests read the codes there. The log gets recipient and subject only;
// subjects never carry a code or a link.
#include "comun/ajustes.hpp"

#include <mutex>
#include <string>

namespace nube {

struct Mensaje {
  std::string para;
  std::string asunto;
  std::string texto;
  std::string tipo;  // codigo or recuperacion, for the delivery record
};

class Correo {
 public:
  explicit Correo(const Ajustes& a) : ajustes_(a) {}
  // Throws when the message could not be delivered.
  void enviar(const Mensaje& m);

 private:
  void aBandeja(const Mensaje& m, const std::string& instante);
  void porSmtp(const Mensaje& m, const std::string& instante);
  const Ajustes& ajustes_;
  std::mutex candado_;
};

}  // namespace nube
