#pragma once
// Identity rules of sign-in: business codes, user names, the synthetic sign-in address
// of collaborators, password rules and invitation codes.
#include <optional>
#include <string>

namespace nucleo {

// Settings shared with the cloud service; docs/ajustes.md documents the defaults.
inline constexpr const char* DOMINIO_DE_ACCESO_POR_OMISION = "acceso.tandara.invalid";
inline constexpr const char* SUFIJO_DE_CONTRASENA_POR_OMISION = "#Tm9";

struct AjustesDeAcceso {
  std::string dominio = DOMINIO_DE_ACCESO_POR_OMISION;
  std::string sufijo = SUFIJO_DE_CONTRASENA_POR_OMISION;
};
// Module state, like the current currency: the service that deploys other values
// tells the interface, which sets them here.
void fijarAjustesDeAcceso(std::optional<std::string> dominio, std::optional<std::string> sufijo);
AjustesDeAcceso ajustesDeAcceso();

std::string normalizarCodigo(std::string codigo);
std::string normalizarUsuario(std::string usuario);
std::string correoDeAcceso(std::string codigo, std::string usuario);
std::optional<std::string> validarUsuario(std::string usuario);
std::optional<std::string> validarContrasena(std::string contrasena, std::string repeticion);
std::string contrasenaParaServicio(std::string contrasena);
std::string formatoCodigoInvitacion(std::string texto);

}  // namespace nucleo
