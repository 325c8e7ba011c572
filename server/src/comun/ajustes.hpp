#pragma once
// The service's settings: a JSON file in the data folder (ajustes.json, owner-only), each
// value overridable by the environment variable TANDARA_NUBE_<NOMBRE EN MAYÚSCULAS>.
// Missing secrets are generated at first start and kept in the file; they are never logged.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace nube {

struct Ajustes {
  std::filesystem::path datos;  // the data folder
  std::string base;  // empty: SQLite in <datos>/nube.db; a postgresql:// address: PostgreSQL

  std::string direccion = "127.0.0.1";
  int puerto = 8787;
  std::string url_publica;  // empty: http://<direccion>:<puerto>
  std::string clave_publica;
  std::string secreto_jwt;
  std::string secreto_almacen;
  std::string dominio_acceso;
  std::string sufijo_contrasena;
  std::vector<std::string> origenes_permitidos;  // besides tandara://app and loopback pages
  std::vector<std::string> redirecciones_permitidas;  // prefixes allowed as recovery return address

  std::int64_t vida_token_segundos = 3600;
  std::int64_t sesion_inactiva_dias = 30;
  std::int64_t reautenticacion_horas = 24;  // 0: password changes never need a fresh sign-in
  std::int64_t gracia_renovacion_segundos = 10;
  std::uint64_t argon2_memoria_kib = 65536;
  std::uint64_t argon2_pasadas = 3;

  std::int64_t limite_cuerpo_bytes = 16 * 1024 * 1024;
  std::int64_t limite_respaldo_bytes = 256 * 1024 * 1024;
  int hilos = 16;
  std::int64_t conexiones_maximas = 2048;
  std::int64_t espera_cabeceras_segundos = 10;
  std::int64_t espera_inactiva_segundos = 15;
  std::int64_t limite_informes_ms = 8000;  // a report computation past it answers 57014
  std::int64_t limite_informes_filas = 20000000;  // rows one report may read before it answers 57014

  std::int64_t intentos_ingreso = 10;        // failed sign-ins per address per window
  std::int64_t intentos_ingreso_ip = 100;    // failed sign-ins per IP address per window
  std::int64_t ventana_ingreso_segundos = 900;
  std::int64_t correo_intervalo_segundos = 55;  // between two codes to one address
  std::int64_t correos_por_hora = 6;            // per address
  std::int64_t correos_por_hora_ip = 30;

  std::string smtp_servidor;  // empty: mail goes to <datos>/correo as JSON files
  int smtp_puerto = 587;
  std::string smtp_seguridad = "starttls";  // starttls, tls or none
  std::string smtp_usuario;
  std::string smtp_contrasena;
  std::string correo_remitente = "Tandara Morvik <no-responder@localhost>";

  std::int64_t cierres_cada_segundos = 60;  // the period-close timer's interval
  std::int64_t espera_base_segundos = 60;   // at start, how long to wait for the database
  std::vector<std::string> proxies_confiables;  // addresses whose X-Forwarded-For is believed

  std::string zona_horaria_por_omision = "America/Mexico_City";
  bool demo = false;
  std::string demo_correo = "admin@demo.example";
  std::string demo_usuario = "cobrador";
  std::string demo_contrasena = "demo1234";

  std::string urlPublica() const;
};

// Reads <datos>/ajustes.json and the environment; `forzados` (from the command line) win
// over both. Creates the folder and the file, generating the secrets that are missing.
Ajustes cargarAjustes(const std::filesystem::path& datos,
                      const std::map<std::string, std::string>& forzados = {});

// Name, default and meaning of every setting, for the documentation and --ayuda.
std::vector<std::pair<std::string, std::string>> descripcionDeAjustes();

}  // namespace nube
