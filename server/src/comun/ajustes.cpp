/*
 * Builds the service's settings by layering four sources: the defaults, ajustes.json, the
 * environment and the values forced by the caller, each overriding the one before. A single table
 * of Campo entries drives the reading and also supplies the help texts. Loading runs under a file
 * lock that lasts until the settings are returned, so reading the file, generating secrets and
 * writing it back form one step among instances. Only generated secrets are added to the file;
 * values from the environment or the command line are not copied into it.
 */
#include "comun/ajustes.hpp"

#include "comun/cripto.hpp"
#include "identidad/acceso.hpp"

#include "comun/plataforma.hpp"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace nube {

namespace {

using Json = nlohmann::json;

// Raises only the ASCII letters a to z, independently of the locale: "puerto" becomes
// TANDARA_NUBE_PUERTO.
std::string variable(const std::string& nombre) {
  std::string v = "TANDARA_NUBE_";
  for (char c : nombre) v += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return v;
}

// One entry per setting: how to read it from a text (environment, command line) and from
// the file's JSON, and how to write it back.
struct Campo {
  // The key in ajustes.json and in the forced values and, in capitals, the end of the environment
  // variable. Renaming it makes values already stored under the old name go unread.
  std::string nombre;
  std::string ayuda;
  std::function<void(Ajustes&, const std::string&)> deTexto;
  std::function<void(Ajustes&, const Json&)> deJson;
  std::function<Json(const Ajustes&)> aJson;
};

// Makes the entry for one member of Ajustes; the member's type selects the conversion at compile
// time. The lambdas capture the member pointer and the name by value because they outlive this
// call.
template <typename T> Campo campo(std::string nombre, T Ajustes::*miembro, std::string ayuda) {
  Campo c{nombre, ayuda, {}, {}, {}};
  c.deTexto = [miembro, nombre](Ajustes& a, const std::string& t) {
    try {
      // Text is taken as it comes. For a bool, any word outside the accepted ones means false and
      // raises no error, whereas a number that std::stoll cannot read or hold ends in the
      // exception below.
      if constexpr (std::is_same_v<T, std::string>) a.*miembro = t;
      else if constexpr (std::is_same_v<T, bool>) a.*miembro = (t == "1" || t == "true" || t == "si" || t == "sí");
      else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        // Splits at commas and drops empty pieces, without trimming spaces: "a,,b" gives "a" and
        // "b", and an empty text gives an empty list. The result replaces the list of an earlier
        // source instead of adding to it.
        std::vector<std::string> v;
        std::size_t ini = 0;
        while (ini <= t.size()) {
          auto fin = t.find(',', ini);
          if (fin == std::string::npos) fin = t.size();
          if (fin > ini) v.push_back(t.substr(ini, fin - ini));
          // After the last piece fin equals the size, so ini passes it and the loop ends.
          ini = fin + 1;
        }
        a.*miembro = v;
      } else a.*miembro = static_cast<T>(std::stoll(t));
    } catch (const std::exception&) {
      // The message carries the setting's name but not its value, so a badly written secret is not
      // repeated in an error.
      throw std::runtime_error("El ajuste " + nombre + " no tiene un valor válido.");
    }
  };
  c.deJson = [miembro, nombre](Ajustes& a, const Json& j) {
    try {
      // Stricter than the text form: a port written as the string "8787" in the file fails here,
      // while the same text in the environment is accepted.
      a.*miembro = j.get<T>();
    } catch (const std::exception&) {
      throw std::runtime_error("El ajuste " + nombre + " de ajustes.json no tiene un valor válido.");
    }
  };
  c.aJson = [miembro](const Ajustes& a) { return Json(a.*miembro); };
  return c;
}

// The table is built once, on the first call, and its order is the order of the help. A member of
// Ajustes without an entry here cannot be set from any source; datos has none because it comes
// from the caller. The defaults quoted in the help are plain text and must be kept in step with
// the initial values in Ajustes by hand.
const std::vector<Campo>& campos() {
  static const std::vector<Campo> lista = {
      campo("base", &Ajustes::base, "base de datos: vacío, SQLite en <datos>/nube.db; o una dirección postgresql://usuario@servidor/base"),
      campo("direccion", &Ajustes::direccion, "dirección donde escucha (127.0.0.1)"),
      campo("puerto", &Ajustes::puerto, "puerto TCP (8787)"),
      campo("url_publica", &Ajustes::url_publica, "dirección pública del servicio, emisor de los tokens y base de los enlaces de correo (vacío: http://direccion:puerto)"),
      campo("clave_publica", &Ajustes::clave_publica, "clave publicable que manda la interfaz (se genera: sb_publishable_…)"),
      campo("secreto_jwt", &Ajustes::secreto_jwt, "secreto HS256 de los tokens de acceso (se genera)"),
      campo("secreto_almacen", &Ajustes::secreto_almacen, "secreto HS256 de los enlaces firmados del almacén (se genera)"),
      campo("dominio_acceso", &Ajustes::dominio_acceso, "dominio de las direcciones sintéticas de colaboradores (el del núcleo)"),
      campo("sufijo_contrasena", &Ajustes::sufijo_contrasena, "sufijo de 4 caracteres de las contraseñas de menos de 6 (el del núcleo)"),
      campo("origenes_permitidos", &Ajustes::origenes_permitidos, "orígenes CORS extra, separados por comas (tandara://app y las páginas de loopback siempre)"),
      campo("redirecciones_permitidas", &Ajustes::redirecciones_permitidas, "prefijos aceptados como dirección de regreso del correo de recuperación, separados por comas"),
      campo("vida_token_segundos", &Ajustes::vida_token_segundos, "vida del token de acceso (3600)"),
      campo("sesion_inactiva_dias", &Ajustes::sesion_inactiva_dias, "una sesión sin renovar en estos días termina (30)"),
      campo("reautenticacion_horas", &Ajustes::reautenticacion_horas, "edad máxima de la sesión para cambiar la contraseña; 0 la desactiva (24)"),
      campo("gracia_renovacion_segundos", &Ajustes::gracia_renovacion_segundos, "reuso tolerado de un token de renovación recién usado (10)"),
      campo("argon2_memoria_kib", &Ajustes::argon2_memoria_kib, "memoria de argon2id en KiB (65536)"),
      campo("argon2_pasadas", &Ajustes::argon2_pasadas, "pasadas de argon2id (3)"),
      campo("limite_cuerpo_bytes", &Ajustes::limite_cuerpo_bytes, "cuerpo máximo de una petición (16 MiB)"),
      campo("limite_respaldo_bytes", &Ajustes::limite_respaldo_bytes, "cuerpo máximo de una restauración (256 MiB)"),
      campo("hilos", &Ajustes::hilos, "hilos que atienden peticiones (16)"),
      campo("conexiones_maximas", &Ajustes::conexiones_maximas, "conexiones abiertas a la vez; una más recibe 503 (2048)"),
      campo("espera_cabeceras_segundos", &Ajustes::espera_cabeceras_segundos, "tiempo para recibir las cabeceras de una petición (10)"),
      campo("espera_inactiva_segundos", &Ajustes::espera_inactiva_segundos, "una conexión sin peticiones se cierra tras este tiempo (15)"),
      campo("limite_informes_ms", &Ajustes::limite_informes_ms, "tiempo máximo de un informe antes de responder 57014 (8000)"),
      campo("limite_informes_filas", &Ajustes::limite_informes_filas, "filas que un informe puede leer antes de responder 57014 (20000000)"),
      campo("intentos_ingreso", &Ajustes::intentos_ingreso, "ingresos fallidos por dirección antes de bloquearla (10)"),
      campo("intentos_ingreso_ip", &Ajustes::intentos_ingreso_ip, "ingresos fallidos por IP antes de bloquearla (100)"),
      campo("ventana_ingreso_segundos", &Ajustes::ventana_ingreso_segundos, "ventana y duración del bloqueo de ingreso (900)"),
      campo("correo_intervalo_segundos", &Ajustes::correo_intervalo_segundos, "espera mínima entre dos correos a la misma dirección (55)"),
      campo("correos_por_hora", &Ajustes::correos_por_hora, "correos por dirección por hora (6)"),
      campo("correos_por_hora_ip", &Ajustes::correos_por_hora_ip, "correos por IP por hora (30)"),
      campo("smtp_servidor", &Ajustes::smtp_servidor, "servidor SMTP; vacío: los correos se escriben en <datos>/correo"),
      campo("smtp_puerto", &Ajustes::smtp_puerto, "puerto SMTP (587)"),
      campo("smtp_seguridad", &Ajustes::smtp_seguridad, "starttls, tls o none (starttls)"),
      campo("smtp_usuario", &Ajustes::smtp_usuario, "usuario SMTP"),
      campo("smtp_contrasena", &Ajustes::smtp_contrasena, "contraseña SMTP"),
      campo("correo_remitente", &Ajustes::correo_remitente, "remitente de los correos"),
      campo("cierres_cada_segundos", &Ajustes::cierres_cada_segundos, "cada cuántos segundos el temporizador cierra los periodos vencidos (60)"),
      campo("espera_base_segundos", &Ajustes::espera_base_segundos, "al arrancar, cuánto esperar a que la base de datos responda (60)"),
      campo("proxies_confiables", &Ajustes::proxies_confiables, "direcciones de los proxies inversos cuyo X-Forwarded-For se cree, separadas por comas (ninguna)"),
      campo("zona_horaria_por_omision", &Ajustes::zona_horaria_por_omision, "zona de las empresas nuevas (America/Mexico_City)"),
      campo("demo", &Ajustes::demo, "sembrar la empresa de demostración demo (no; sí en el modo integrado)"),
      campo("demo_correo", &Ajustes::demo_correo, "correo del administrador de demostración (admin@demo.example)"),
      campo("demo_usuario", &Ajustes::demo_usuario, "usuario del colaborador de demostración (cobrador)"),
      campo("demo_contrasena", &Ajustes::demo_contrasena, "contraseña de las dos cuentas de demostración (demo1234)"),
  };
  return lista;
}

// Writes to a temporary file beside the target and renames it over the target, so the previous
// file stays in place while the text is being written. The same folder keeps both on one file
// system, which the rename needs.
void escribirPrivado(const std::filesystem::path& archivo, const std::string& texto) {
  auto temporal = archivo;
  temporal += ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename.
    std::ofstream out(temporal, std::ios::trunc);
    if (!out) throw std::runtime_error("No se pudo escribir " + plataforma::rutaUtf8(archivo));
    // Access is restricted while the file is still empty, before any secret goes into it.
    plataforma::soloDelDueno(temporal);
    out << texto;
  }
  plataforma::soloDelDueno(temporal);
  std::filesystem::rename(temporal, archivo);
}

}  // namespace

std::string Ajustes::urlPublica() const {
  if (!url_publica.empty()) return url_publica;
  return "http://" + direccion + ":" + std::to_string(puerto);
}

Ajustes cargarAjustes(const std::filesystem::path& datos, const std::map<std::string, std::string>& forzados) {
  // The folder must exist first, since both the lock file and ajustes.json live in it.
  std::filesystem::create_directories(datos);
  plataforma::soloDelDueno(datos);
  Ajustes a;
  a.datos = datos;
  // These two defaults come from nucleo instead of the structure, and are set before the sources
  // are read so that any of them can override the value.
  a.dominio_acceso = nucleo::DOMINIO_DE_ACCESO_POR_OMISION;
  a.sufijo_contrasena = nucleo::SUFIJO_DE_CONTRASENA_POR_OMISION;

  const auto archivo = datos / "ajustes.json";
  // Instances sharing one data folder start together: one at a time reads the file and
  // generates the missing secrets, so all of them sign with the same ones.
  plataforma::CandadoDeArchivo candado(datos / ".ajustes.candado");
  // Holds the file as it was read. Unknown keys are ignored when loading but survive a rewrite,
  // because this whole object is written back.
  Json enArchivo = Json::object();
  if (std::filesystem::exists(archivo)) {
    std::ifstream in(archivo);
    try {
      enArchivo = Json::parse(in);
    } catch (const std::exception&) {
      throw std::runtime_error("ajustes.json no es JSON válido: " + plataforma::rutaUtf8(archivo));
    }
    // The code below looks settings up by name, which needs an object; an array or a bare value is
    // refused here with a clear message.
    if (!enArchivo.is_object()) throw std::runtime_error("ajustes.json debe ser un objeto JSON");
  }
  // The order of the three lines is the precedence: 9000 in the file, 9100 in the environment and
  // 9200 forced give 9200. A null in the file counts as absent. Every source present is converted,
  // so an invalid value in the file stops the start even if a later source overrides it.
  for (const auto& c : campos()) {
    if (enArchivo.contains(c.nombre) && !enArchivo[c.nombre].is_null()) c.deJson(a, enArchivo[c.nombre]);
    if (const char* v = std::getenv(variable(c.nombre).c_str())) c.deTexto(a, v);
    if (auto it = forzados.find(c.nombre); it != forzados.end()) c.deTexto(a, it->second);
  }

  // Secrets missing everywhere are generated and kept in the file.
  bool cambio = false;
  // Runs after the layering, so a secret supplied by any source is kept and not replaced. A new
  // one must also reach the file: otherwise each start would sign with a different secret and
  // tokens issued earlier would stop verifying.
  auto generar = [&](const char* nombre, std::string& valor, const std::string& nuevo) {
    if (!valor.empty()) return;
    valor = nuevo;
    enArchivo[nombre] = nuevo;
    cambio = true;
  };
  generar("clave_publica", a.clave_publica, "sb_publishable_" + tokenAleatorio(24));
  // 32 random bytes become 43 characters of unpadded base64url.
  generar("secreto_jwt", a.secreto_jwt, tokenAleatorio(32));
  generar("secreto_almacen", a.secreto_almacen, tokenAleatorio(32));
  // A missing file is created even when nothing was generated; with all three secrets coming from
  // the environment it contains just an empty object.
  if (cambio || !std::filesystem::exists(archivo)) escribirPrivado(archivo, enArchivo.dump(2) + "\n");
  // Also covers a file that already existed and was not rewritten, whose permissions may be wider.
  plataforma::soloDelDueno(archivo);

  // Checked after the file is saved, so a refusal here does not lose the secrets just generated.
  if (a.sufijo_contrasena.size() != 4) throw std::runtime_error("sufijo_contrasena debe tener 4 caracteres");
  // Values too low are raised instead of refused: 0 threads becomes 1. The wait for the database
  // may be 0, but not negative.
  if (a.hilos < 1) a.hilos = 1;
  if (a.cierres_cada_segundos < 1) a.cierres_cada_segundos = 1;
  if (a.espera_base_segundos < 0) a.espera_base_segundos = 0;
  return a;
}

// Copies out only the name and the help, so Campo stays internal to this file.
std::vector<std::pair<std::string, std::string>> descripcionDeAjustes() {
  std::vector<std::pair<std::string, std::string>> v;
  for (const auto& c : campos()) v.emplace_back(c.nombre, c.ayuda);
  return v;
}

}  // namespace nube
