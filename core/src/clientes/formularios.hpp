#pragma once
// The two forms of registration and editing (client data, credit conditions) read into the
// records the procedures take, with their refusals in order; the new-client checks, the
// initial-payment lines and the success notice.
#include "comun/json.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct FormularioDatosCliente {
  std::string nombre, telefono, direccion, notas;
  std::string referenciaNombre, referenciaTelefono, referenciaNota;
  bool tieneAval = false;
  std::string avalNombre, avalTelefono, avalDireccion;
  std::string clasificacionId;  // an id, empty, or "ninguna"
};
NUCLEO_REGISTRO(FormularioDatosCliente, nombre, telefono, direccion, notas, referenciaNombre, referenciaTelefono,
                referenciaNota, tieneAval, avalNombre, avalTelefono, avalDireccion, clasificacionId)

struct FormularioCredito {
  std::string fecha, frecuencia = "Semanal", capital, pagoMinimo;
  std::string interesTipo = "Sin interes", interesValor, interesFrecuencia = "Mensual";
  std::string moraTipo = "Sin mora", moraValor, plazo, entrega;
};
NUCLEO_REGISTRO(FormularioCredito, fecha, frecuencia, capital, pagoMinimo, interesTipo, interesValor, interesFrecuencia,
                moraTipo, moraValor, plazo, entrega)

// Either the refusal or the record (`p_datos`, `p_credito`).
struct Lectura {
  std::optional<std::string> error;
  Json valor;
};
NUCLEO_REGISTRO(Lectura, error, valor)

FormularioDatosCliente formularioDatosNuevo(const std::vector<Clasificacion>& clasificaciones);
FormularioDatosCliente formularioDatosDeCliente(const Cliente& cliente);
Lectura leerDatosCliente(const FormularioDatosCliente& f);
// p_datos of an edit: the form's data and the stored photo paths (the guarantor's only while
// the form keeps a guarantor).
Json datosConFotos(const Json& datos, const Cliente& cliente);

FormularioCredito formularioCreditoNuevo(std::string hoy);
Lectura leerCredito(const FormularioCredito& f);

struct VistaPreviaCredito {
  double capital = 0, interes = 0, total = 0;
  bool periodico = false;
  int plazoSugerido = 0;  // 0: none
};
NUCLEO_REGISTRO(VistaPreviaCredito, capital, interes, total, periodico, plazoSugerido)
VistaPreviaCredito vistaPreviaCredito(const FormularioCredito& f);

// The initial payment section of a new client.
struct VistaAbonoInicial {
  std::optional<std::string> primerCobro;  // F
  bool primerCobroPasado = false;          // F before today: no initial payment
  std::string lineaCubre;
  double saldo = 0;
  std::string lineaSaldo;
};
NUCLEO_REGISTRO(VistaAbonoInicial, primerCobro, primerCobroPasado, lineaCubre, saldo, lineaSaldo)
VistaAbonoInicial vistaAbonoInicial(const FormularioCredito& credito, std::string abono, bool cubrePrimerCobro,
                                    std::optional<int> diaCobro, std::string hoy);
// The new client's checks beyond the two forms: none, or the refusal.
std::optional<std::string> comprobarAbonoInicial(const FormularioCredito& credito, std::string abono,
                                                 std::optional<int> diaCobro, std::string hoy);
// The notice after a registration, from the procedure's answer.
std::string avisoDeAlta(const Json& resultado, bool conAbono);

// Only the digits of a typed text (the term field drops everything else).
std::string soloDigitos(std::string texto);

}  // namespace nucleo
