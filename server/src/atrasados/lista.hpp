#pragma once
// The late clients of a business and their follow-up, as the late list, the dashboard's
// risk list and the weekly management read them.
#include "atrasados/corrida.hpp"
#include "cobranza/atraso.hpp"
#include "informes/base.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace atrasados {

using Json = nlohmann::json;

inline constexpr const char* TIPOS_QUE_ATIENDEN[] = {"Visita", "Llamada", "WhatsApp"};

// An active client with a balance, with what the lists show of it.
struct ClienteActivo {
  long long id = 0;
  std::string nombre;
  std::optional<std::string> telefono, direccion;
  std::string frecuencia;
  long long saldo = 0;
  long long minimo = 0;
  std::optional<std::string> proxima, pausaDesde, pausaHasta;
  nucleo::CorridaDeAtraso corrida;
  bool pausadoEn(const std::string& fecha) const;
};

struct Cartera {
  std::vector<ClienteActivo> activos;  // by name
  std::map<long long, std::size_t> indice;
  const ClienteActivo* buscar(long long id) const;
};

// Every active client with a balance and its late run, read with the fewest rows: each
// client's records from its last payment on (and its whole history only when that does
// not settle the run).
Cartera leerCartera(const informes::Consulta& q);

// What the late-client record of the lists needs beyond the client: the last payment and
// the latest follow-up, read for the given clients at once.
struct Seguimiento {
  std::map<long long, std::pair<std::string, long long>> ultimoPago;  // date, cents
  std::map<long long, nucleo::GestionCobro> gestion;
  std::set<long long> atendidos;
};
Seguimiento leerSeguimiento(const informes::Consulta& q, const std::vector<long long>& clientes);
// The core's late-client record (money in currency units), and as the lists send it: the
// fields only a caller fills (the amount it worked out) are left out, and the collection
// date and its record only in the weekly management's rows (`conCobro`).
nucleo::Atrasado clienteAtrasado(const ClienteActivo& c, const Seguimiento& s);
Json atrasadoEnLista(const nucleo::Atrasado& a, bool conCobro);

// The clients that fell behind and those that caught up at a collection date.
struct Cambios {
  int cayeron = 0;
  int alCorriente = 0;
};
Cambios cambiosEn(const informes::Consulta& q, const std::string& cobro);

}  // namespace atrasados
