#pragma once
// The bureau and settled lists: their rows, orders, summaries and the detail line each client
// shows in the filtered client list.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct FilaListaEspecial {
  long long clienteId = 0;
  std::string nombre;
  std::optional<std::string> telefono;
  std::string estado;
  double saldoActual = 0;
  std::optional<std::string> fechaBuro;
  std::optional<std::string> fechaLiquidado;
  double abonadoBuro = 0;
  double interesBuro = 0;
  double totalHistorial = 0;
  double buenosHistorial = 0;
  double totalUltimo = 0;
  double buenosUltimo = 0;
};
NUCLEO_REGISTRO(FilaListaEspecial, clienteId, nombre, telefono, estado, saldoActual, fechaBuro, fechaLiquidado,
                abonadoBuro, interesBuro, totalHistorial, buenosHistorial, totalUltimo, buenosUltimo)

// A piece of a line of text, bold or not.
struct Tramo {
  std::string texto;
  bool negrita = false;
};
NUCLEO_REGISTRO(Tramo, texto, negrita)

struct ClienteEnLista {
  long long id = 0;
  std::vector<Tramo> detalle;  // empty for a client missing from the special list
};
NUCLEO_REGISTRO(ClienteEnLista, id, detalle)

struct VistaListaEspecial {
  std::string resumen;
  std::vector<ClienteEnLista> clientes;  // in the special list's order, the missing ones last
};
NUCLEO_REGISTRO(VistaListaEspecial, resumen, clientes)

// The procedure's rows (snake_case) as records.
std::vector<FilaListaEspecial> listasEspecialesDeFilas(const Json& filas);
// The debt with which the client went to the bureau.
double deudaAlIrseABuro(const FilaListaEspecial& fila);
// The rows of one state (`Buro` or `Liquidado`) in that list's order.
std::vector<FilaListaEspecial> ordenListaEspecial(const std::vector<FilaListaEspecial>& filas, std::string estado);
std::string resumenListaEspecial(const std::vector<FilaListaEspecial>& filas, std::string estado);
std::vector<Tramo> detalleListaEspecial(const FilaListaEspecial& fila);
// The filtered client list (ids in their own order) ordered by the special list of the state.
VistaListaEspecial vistaListaEspecial(const std::vector<long long>& clientes, const std::vector<FilaListaEspecial>& filas,
                                      std::string estado);

}  // namespace nucleo
