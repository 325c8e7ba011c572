#include "clientes/fotos.hpp"

#include "clientes/formularios.hpp"

#include <algorithm>
#include <cmath>

namespace nucleo {

std::vector<RanuraFoto> ranurasDeFoto() {
  return {{"ine-frente", "ine_frente", "ineFrente", "INE (frente)", false},
          {"ine-reverso", "ine_reverso", "ineReverso", "INE (reverso)", false},
          {"aval-ine-frente", "aval_ine_frente", "avalIneFrente", "INE del aval (frente)", true},
          {"aval-ine-reverso", "aval_ine_reverso", "avalIneReverso", "INE del aval (reverso)", true}};
}

MedidasFoto medidasDeFoto(int ancho, int alto) {
  if (ancho <= 0 || alto <= 0) return {0, 0};
  const double escala = std::min(1.0, 1280.0 / std::max(ancho, alto));
  return {static_cast<int>(std::lround(ancho * escala)), static_cast<int>(std::lround(alto * escala))};
}

std::string rutaDeFoto(std::string empresa, long long cliente, std::string ranura, std::string uuid, std::string extension) {
  return empresa + "/clientes/" + std::to_string(cliente) + "/" + ranura + "-" + uuid + "." + extension;
}

Json datosParaFoto(const Cliente& cliente, std::string columna, std::string ruta) {
  // The stored record read through the form reader: the same columns an edit sends.
  Lectura l = leerDatosCliente(formularioDatosDeCliente(cliente));
  Json datos = l.valor.is_object() ? l.valor : Json::object();
  if (l.error) {
    // A stored record always has a name; keep it as stored if the reader refuses it anyway.
    datos["nombre"] = cliente.nombre;
  }
  Json r = datosConFotos(datos, cliente);
  // The guarantor's photo columns stay as stored even if the stored guarantor flag is off.
  r["aval_ine_frente"] = cliente.avalIneFrente ? Json(*cliente.avalIneFrente) : Json();
  r["aval_ine_reverso"] = cliente.avalIneReverso ? Json(*cliente.avalIneReverso) : Json();
  r[columna] = ruta;
  return r;
}

}  // namespace nucleo
