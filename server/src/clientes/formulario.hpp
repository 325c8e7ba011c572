#pragma once
// The forms of the clients area as the interface sends them, read and checked with their own
// refusals: the client's personal data, a new credit and the money left on delivery.
#include "libro/creditos.hpp"
#include "libro/operacion.hpp"

#include <optional>
#include <string>

namespace clientes {

using libro::Json;

// The personal data of a client, checked and trimmed (column → value of `clientes`).
Json leerDatos(const Json& datos, nube::datos::Conexion& db, const std::string& empresa);
// The credit form's record.
libro::CreditoNuevo leerCreditoNuevo(const Json& credito, const std::string& hoy);
// The delivery payment of a new credit of `total`.
libro::AbonoEntrega leerAbono(const Json& abono, const libro::Operacion& op, libro::Centavos total,
                              const std::string& mensajeMonto);
// A trimmed text parameter ("" when absent), and a date or null.
std::string recortado(const nube::Llamada& ll, const char* parametro);
inline Json fechaONulo(const std::optional<std::string>& f) { return f ? Json(*f) : Json(); }

}  // namespace clientes
