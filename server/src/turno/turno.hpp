#pragma once
// A member's open shift: the records and cash rows they recorded that are in no cut yet,
// totalled per payment form; and the cut that closes it.
#include "datos/base.hpp"
#include "libro/negocio.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace turno {

using Json = nlohmann::json;
using Centavos = long long;

struct FormaDelTurno {
  std::string forma;
  Centavos cobrado = 0, entradas = 0, salidas = 0;
  int movimientos = 0;
  Centavos registrado() const { return cobrado + entradas - salidas; }
};

struct TurnoAbierto {
  std::optional<std::string> desde;
  Centavos cobrado = 0;
  int clientesCobrados = 0;
  int faltas = 0;
  std::vector<FormaDelTurno> formas;  // the business's forms in order, then any other present
  Json movimientos = Json::array();   // records: id, cliente, monto, forma, estado
  Json caja = Json::array();          // cash rows: id, forma, tipo, categoria, cliente, motivo, naturaleza, monto
  std::vector<long long> pagos, filasCaja;
  // The earliest business date among the shift's rows.
  std::optional<std::string> primeraFecha;
};

// The shift of `usuario` as recorded up to `hasta` (an instant; rows recorded later belong
// to no shift yet, which only matters when history is written afterwards, as the demo does).
// Records moved in from outside the system (imports, the earlier version) belong to nobody.
TurnoAbierto cargarTurno(nube::datos::Conexion& db, const libro::Negocio& n, const std::string& usuario,
                         const std::string& hasta);

// The summary as turno_resumen answers it.
Json resumenJson(const TurnoAbierto& t);

}  // namespace turno
