#pragma once
// Which payment records count as collections and to which collection date they belong.
#include "calendario/fechas.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// Record states: `Pago`, `Pago Liquidacion` and `Pagó` are payments; `Falta` a miss.
bool esPago(std::string estado);
bool esFalta(std::string estado);
bool cuentaComoCobro(const RegistroPago& registro);
// Money received over the non-void payment records, in cents.
double sumaPagada(const std::vector<RegistroPago>& registros);
// A delivery payment that does not cover the first collection belongs to the collection
// date of the period in which it was received; every other record to its own `fecha`.
std::string fechaDeCobroAtribuida(const RegistroPago& registro, std::optional<int> diaCobro,
                                  std::optional<Periodo> periodo);
// The record that stands for each collection date (the latest by id), newest date first.
std::vector<RegistroPago> cobrosDelCalendario(const std::vector<RegistroPago>& registros);
// The same selection without copying the records (they must outlive the answer).
std::vector<const RegistroPago*> cobrosPorFecha(const std::vector<RegistroPago>& registros);

}  // namespace nucleo
