#pragma once
// Invitation codes: 8 symbols without look-alikes (no 0, O, 1, I, L), stored without the
// dash and shown as ABCD-EFGH; valid 7 days, single use.
#include <string>

namespace nube {

inline constexpr const char* ALFABETO_DE_INVITACION = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr int DIAS_DE_INVITACION = 7;

// What a typed code becomes: ASCII letters and digits only, upper case.
std::string normalizarCodigoDeInvitacion(const std::string& typed);
std::string mostrarCodigoDeInvitacion(const std::string& guardado);

}  // namespace nube
