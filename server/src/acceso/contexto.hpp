#pragma once
// Who is calling: an anonymous caller (publishable key only) or a signed-in account with
// its memberships, loaded once per request. Every procedure and table read decides from it.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace nube {

struct Membresia {
  std::string empresaId;
  std::string rol;     // administrador or cajero
  std::string estado;  // activo or inactivo
  std::string estadoEmpresa;  // activa or suspendida
  std::string usuario;
  std::optional<std::string> nombreCompleto;
  std::vector<std::string> permisos;

  bool activa() const { return estado == "activo" && estadoEmpresa == "activa"; }
  bool esAdministrador() const { return rol == "administrador"; }
  // The interface's rule: an administrator holds every key; a cashier the listed ones.
  bool tienePermiso(const std::string& clave) const;
};

struct Usuario {
  std::string id;
  std::string correo;
  std::string tipo;  // correo or codigo
  std::string sesionId;
  std::string metodo;          // how the session started: password, otp or recovery
  std::string sesionCreadaEn;  // time stamp
};

struct Contexto {
  std::optional<Usuario> usuario;
  std::vector<Membresia> membresias;  // every membership, active or not
  std::optional<std::string> equipo;  // x-equipo when it is a well-formed UUID
  std::string ip;

  bool anonimo() const { return !usuario.has_value(); }
  // The active membership in a business, or null.
  const Membresia* membresia(const std::string& empresaId) const;
  std::vector<std::string> empresasActivas() const;
  std::vector<std::string> empresasAdministradas() const;
};

// The checks every procedure's requirement maps to. They throw Prohibido (403 42501) with a
// Spanish sentence.
const Membresia& exigirMiembro(const Contexto& c, const std::string& empresaId);
const Membresia& exigirAdministrador(const Contexto& c, const std::string& empresaId);
const Membresia& exigirPermiso(const Contexto& c, const std::string& empresaId, const std::string& clave);

inline constexpr const char* NO_PERTENECES = "No perteneces a esta empresa o tu acceso está desactivado.";
inline constexpr const char* SOLO_ADMINISTRADOR = "Solo el administrador del negocio puede hacer esto.";

}  // namespace nube
