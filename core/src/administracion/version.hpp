#pragma once
// The published-version record of the update check, how a device's reported build compares
// with it, and the invitation message a new collaborator receives.
#include "comun/json.hpp"
#include "identidad/equipo.hpp"

#include <optional>
#include <string>

namespace nucleo {

struct VersionPublicada {
  std::string version;
  long long build = 0;
  std::string urlDescarga;
  std::string notas;
  long long bytes = 0;
};
NUCLEO_REGISTRO(VersionPublicada, version, build, urlDescarga, notas, bytes)

// The record of ultima.json made usable, or none when it cannot describe an update.
std::optional<VersionPublicada> leerVersionPublicada(Json registro, std::string base);
// Only build numbers are compared, never version texts.
bool hayVersionNueva(VersionInstalada instalada, std::optional<VersionPublicada> publicada);
// "Sin reportar", "Sin referencia", "Actualizar", "Al día" or "Más reciente".
std::string estadoVersion(std::optional<long long> build, std::optional<VersionPublicada> publicada);
// "15.0 MB"; empty for a size that is not a number above 0.
std::string tamanoLegible(Json bytes);

// Configuration values of a deployment: the landing page and WhatsApp's click-to-chat address.
inline constexpr const char* SITIO_DE_DESCARGA_POR_OMISION = "https://tandaramorvik.com";
inline constexpr const char* CHAT_WHATSAPP_POR_OMISION = "https://wa.me/";

// The message sent with an invitation code (display name, role, code, landing page).
std::string mensajeInvitacion(std::string negocio, std::string rol, std::string codigo, std::optional<std::string> sitio);
// The click-to-chat address that opens WhatsApp with the message and no phone number.
std::string enlaceWhatsAppConTexto(std::string mensaje, std::optional<std::string> chat);
// Percent-encoding as encodeURIComponent does it.
std::string codificarComponente(const std::string& texto);

}  // namespace nucleo
