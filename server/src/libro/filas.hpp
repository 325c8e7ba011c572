#pragma once
// One declaration per ledger table: every column with its wire type, whether the interface
// reads it (GET /rest/v1/<tabla>), and the field of the record it maps to. The table
// registry (tablas.cpp), the account's reader and its writer (cuenta.cpp) and the lists
// all work from these declarations, so besides its migration a column is named only here.
#include "datos/base.hpp"
#include "libro/registros.hpp"
#include "tablas/esquema.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace libro {

using Json = nlohmann::json;

// How the ledger treats a column when it writes a row.
enum class Escritura {
  nunca,       // written by other procedures (personal data, the shift close): only read here
  alCrear,     // written once, with the new row
  siempre,     // written with the new row and whenever the operation touched the row
  reproducida  // also rewritten whenever the replay changed the row
};

template <class R>
struct Campo {
  std::string columna;
  nube::TipoColumna tipo = nube::TipoColumna::texto;
  bool expuesta = true;
  Escritura escritura = Escritura::nunca;
  std::function<Json(const R&)> valor;                       // the stored value of the record's field
  std::function<void(R&, const nube::datos::Fila&)> leer;  // the field from a stored row
};

template <class R>
struct TablaDeFilas {
  std::string nombre;
  std::vector<Campo<R>> campos;

  // The columns the interface may read, in declaration order.
  std::vector<nube::Columna> expuestas() const {
    std::vector<nube::Columna> v;
    for (const auto& c : campos)
      if (c.expuesta) v.push_back({c.columna, c.tipo});
    return v;
  }
  const Campo<R>* campo(const std::string& columna) const {
    for (const auto& c : campos)
      if (c.columna == columna) return &c;
    return nullptr;
  }
  R leer(const nube::datos::Fila& f) const {
    R r{};
    for (const auto& c : campos)
      if (c.leer) c.leer(r, f);
    return r;
  }
  void insertar(nube::datos::Conexion& db, const R& r) const {
    std::string columnas, marcas;
    nube::datos::Parametros valores;
    for (const auto& c : campos) {
      if (c.escritura == Escritura::nunca || !c.valor) continue;
      columnas += (columnas.empty() ? "" : ", ") + c.columna;
      marcas += marcas.empty() ? "?" : ", ?";
      valores.push_back(c.valor(r));
    }
    db.ejecutar("INSERT INTO " + nombre + " (" + columnas + ") VALUES (" + marcas + ")", valores);
  }
  // Rewrites the columns written at least as `desde` (siempre: every field the ledger owns;
  // reproducida: only what the replay recomputes) of the row (empresa_id, id).
  void actualizar(nube::datos::Conexion& db, const R& r, Escritura desde, const std::string& empresa,
                  long long id) const {
    std::string asignaciones;
    nube::datos::Parametros valores;
    for (const auto& c : campos) {
      if (!c.valor || c.escritura == Escritura::nunca || c.escritura == Escritura::alCrear) continue;
      if (desde == Escritura::reproducida && c.escritura != Escritura::reproducida) continue;
      asignaciones += (asignaciones.empty() ? "" : ", ") + c.columna + " = ?";
      valores.push_back(c.valor(r));
    }
    if (asignaciones.empty()) return;
    valores.push_back(empresa);
    valores.push_back(id);
    db.ejecutar("UPDATE " + nombre + " SET " + asignaciones + " WHERE empresa_id = ? AND id = ?", valores);
  }
};

// A row of `pagos`: the replayed record and the facts around it.
struct FilaPago {
  std::string empresa;
  long long cliente = 0;
  RegistroLibro registro;
  DatosRegistro datos;
};

// A row of `disposiciones`.
struct FilaCredito {
  std::string empresa;
  long long cliente = 0;
  CreditoLibro credito;
  DatosCredito datos;
};

// A row of `movimientos_cuenta`.
struct FilaMovimiento {
  std::string empresa;
  long long cliente = 0;
  MovimientoLibro movimiento;
  DatosMovimiento datos;
};

// A row of `clientes` as the ledger keeps it (personal data is written by its own procedures).
struct FilaCliente {
  std::string empresa;
  FichaCliente ficha;
};

const TablaDeFilas<FilaPago>& tablaPagos();
const TablaDeFilas<FilaCredito>& tablaCreditos();
const TablaDeFilas<FilaMovimiento>& tablaMovimientos();
const TablaDeFilas<FilaCliente>& tablaClientes();
// asignaciones_abono: (pago_id, disposicion_id, monto), written with its record.
std::vector<nube::Columna> columnasAsignaciones();

// A row given as column → value (the client's personal data from its form), every column
// checked against the table's declaration.
template <class R>
void insertarDeclaradas(nube::datos::Conexion& db, const TablaDeFilas<R>& t, const Json& fila) {
  std::string columnas, marcas;
  nube::datos::Parametros valores;
  for (auto it = fila.begin(); it != fila.end(); ++it) {
    if (!t.campo(it.key())) throw std::logic_error("columna no declarada: " + t.nombre + "." + it.key());
    columnas += (columnas.empty() ? "" : ", ") + it.key();
    marcas += marcas.empty() ? "?" : ", ?";
    valores.push_back(it.value());
  }
  db.ejecutar("INSERT INTO " + t.nombre + " (" + columnas + ") VALUES (" + marcas + ")", valores);
}

// Updates (empresa_id, id) with declared columns given as column → value; `ademas` is a
// further SQL assignment (e.g. "version = version + 1").
template <class R>
void actualizarDeclaradas(nube::datos::Conexion& db, const TablaDeFilas<R>& t, const Json& cambios,
                          const std::string& empresa, long long id, const std::string& ademas = "") {
  std::string asignaciones = ademas;
  nube::datos::Parametros valores;
  for (auto it = cambios.begin(); it != cambios.end(); ++it) {
    if (!t.campo(it.key())) throw std::logic_error("columna no declarada: " + t.nombre + "." + it.key());
    asignaciones += (asignaciones.empty() ? "" : ", ") + it.key() + " = ?";
    valores.push_back(it.value());
  }
  if (asignaciones.empty()) return;
  valores.push_back(empresa);
  valores.push_back(id);
  db.ejecutar("UPDATE " + t.nombre + " SET " + asignaciones + " WHERE empresa_id = ? AND id = ?", valores);
}

}  // namespace libro
