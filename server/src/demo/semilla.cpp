/*
 * Creates a demonstration business with an administrator and a collaborator, then runs the
 * registered steps in ascending order, all in one transaction. Registration objects put their
 * steps in a shared multimap, so they must be constructed before sembrarDemo walks it. A step gets
 * a Semilla, whose llamar runs procedures on the connection that holds the open transaction and so
 * sees the rows not yet committed.
 */
#include "demo/semilla.hpp"

#include "datos/candados.hpp"

#include "acceso/empresas.hpp"
#include "acceso/permisos.hpp"
#include "auth/cuentas.hpp"
#include "comun/texto.hpp"
#include "comun/tiempo.hpp"
#include "identidad/acceso.hpp"
#include "rpc/registro.hpp"
#include "servicio.hpp"

#include <iostream>
#include <map>

namespace nube {

namespace {

struct Paso {
  std::string nombre;
  std::function<void(Semilla&)> hacer;
};

// The static inside the function is built on first use, so a registration object at namespace
// scope in another source file can add its step whatever the initialization order. Steps with
// equal numbers are all kept and run in the order they were added.
std::multimap<int, Paso>& pasos() {
  static std::multimap<int, Paso> p;
  return p;
}

}  // namespace

RegistroDePasoDeSemilla::RegistroDePasoDeSemilla(int orden, std::string nombre, std::function<void(Semilla&)> paso) {
  pasos().emplace(orden, Paso{std::move(nombre), std::move(paso)});
}

// Builds the context anew on every call and reads the memberships from the database, so a step
// sees membership changes made by earlier ones.
nlohmann::json Semilla::llamar(const std::string& procedimiento, const nlohmann::json& parametros, bool comoAdministrador) {
  Contexto ctx;
  Usuario u;
  u.id = comoAdministrador ? administradorId : colaboradorId;
  u.metodo = "password";
  ctx.usuario = u;
  ctx.membresias = Servicio::membresiasDe(db, u.id);
  return ejecutarProcedimiento(db, ctx, servicio.ajustes(), procedimiento, parametros);
}

// Returns true when this call created the business and false when it already existed, in which
// case nothing is written.
bool Servicio::sembrarDemo() {
  auto db = base().tomar();
  datos::Transaccion t(*db);
  // Instances started together with the demo: one seeds it, the others find it.
  db->bloquear(datos::candadoDeDemo());
  // Must come after the lock: before it, two instances could both find no business and both go on
  // to create one.
  if (!db->valor("SELECT id FROM empresas WHERE codigo = 'demo'").is_null()) return false;
  const auto& a = ajustes();
  const std::string instante = ahoraIso();
  const std::string correoAdmin = nucleo::minusculas(a.demo_correo);
  // An account that already has this address is reused as it stands; the configured password
  // applies just to a newly created one.
  auto adminExistente = db->valor("SELECT id FROM cuentas WHERE correo = ?", {correoAdmin});
  std::string adminId = adminExistente.is_string()
                            ? adminExistente.get<std::string>()
                            : crearCuenta(*db, a,
                                          {.correo = correoAdmin, .tipo = "correo",
                                           .contrasena = contrasenaComoLaEnviaElIngreso(a.demo_contrasena),
                                           .nombre = "Administración Demo", .confirmada = true},
                                          instante);
  std::string empresaId = crearEmpresa(*db, a, {.nombre = "Préstamos Demo", .codigo = "demo", .duenoId = adminId, .esDemo = true}, instante);
  db->ejecutar("UPDATE empresas SET negocio_nombre = ?, negocio_telefono = ?, negocio_eslogan = ? WHERE id = ?",
               {"Créditos La Demostración", "555 000 0000", "Datos ficticios para conocer el programa", empresaId});
  crearMiembro(*db, {.empresaId = empresaId, .userId = adminId, .usuario = usuarioDeCorreo(correoAdmin),
                     .nombreCompleto = "Administración Demo", .rol = "administrador"},
               instante);
  std::string correoColab = nucleo::correoDeAcceso("demo", a.demo_usuario);
  auto colabExistente = db->valor("SELECT id FROM cuentas WHERE correo = ?", {correoColab});
  std::string colabId = colabExistente.is_string()
                            ? colabExistente.get<std::string>()
                            : crearCuenta(*db, a,
                                          {.correo = correoColab, .tipo = "codigo",
                                           .contrasena = contrasenaComoLaEnviaElIngreso(a.demo_contrasena),
                                           .nombre = "Cobrador Demo", .confirmada = true},
                                          instante);
  crearMiembro(*db, {.empresaId = empresaId, .userId = colabId, .usuario = nucleo::normalizarUsuario(a.demo_usuario),
                     .nombreCompleto = "Cobrador Demo", .rol = "cajero", .permisos = permisosDeCajeroPorDefecto(),
                     .creadoPor = adminId},
               instante);
  // Semilla keeps references to this service and connection, so a step must not store it for
  // later. The values follow the field order of the struct.
  Semilla s{*this, *db, empresaId, adminId, colabId, instante, hoyEnZona(a.zona_horaria_por_omision)};
  for (auto& [orden, paso] : pasos()) {
    try {
      paso.hacer(s);
    } catch (const std::exception& e) {
      // Adds the step's number and name to the error; leaving by exception skips confirmar.
      throw std::runtime_error("La semilla de demostración falló en el paso " + std::to_string(orden) + " (" +
                               paso.nombre + "): " + e.what());
    }
  }
  t.confirmar();
  return true;
}

void imprimirAccesosDemo(Servicio& s, bool recienCreada) {
  const auto& a = s.ajustes();
  std::cout << (recienCreada ? "Empresa de demostración creada (código demo).\n" : "Empresa de demostración (código demo).\n")
            << "  Administrador: correo " << a.demo_correo << ", contraseña " << a.demo_contrasena << "\n"
            << "  Colaborador: código demo, usuario " << a.demo_usuario << ", contraseña " << a.demo_contrasena
            << std::endl;
}

}  // namespace nube
