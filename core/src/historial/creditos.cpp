/*
 * Explains when and why clients' credits began. clasificarCreditos matches credits with the
 * operations that created them and names each change; marcasDeCredito takes those changes and
 * condenses them into one mark per client and collection date. Separately, inicioDeCredito and
 * iniciosDeCredito find the start date to show for one client or for a list, both through
 * esVigente and inicioDe so that they agree.
 */
#include "historial/creditos.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace nucleo {

std::vector<CambioDeCredito> clasificarCreditos(const HistorialCreditos& h, int diaCobro, std::optional<Periodo> periodo) {
  // A credit and an operation belong together only when each is the only one of its client
  // at that instant.
  using Clave = std::pair<long long, std::string>;
  // Instants are matched as exact text, so two spellings of the same moment do not meet.
  std::map<Clave, int> creditosEn;
  std::map<Clave, std::vector<const OperacionDeCredito*>> operacionesEn;
  for (const auto& p : h.prestamos)
    if (p.creadoEn) ++creditosEn[{p.clienteId, *p.creadoEn}];
  for (const auto& o : h.operaciones)
    if (o.creadoEn) operacionesEn[{o.clienteId, *o.creadoEn}].push_back(&o);

  std::vector<CambioDeCredito> cambios;
  for (const auto& p : h.prestamos) {
    const OperacionDeCredito* op = nullptr;
    if (p.creadoEn) {
      const Clave k{p.clienteId, *p.creadoEn};
      auto it = operacionesEn.find(k);
      // Two credits and one operation at the same instant leave both credits unlinked, because
      // nothing tells which one the operation created.
      if (it != operacionesEn.end() && it->second.size() == 1 && creditosEn[k] == 1) op = it->second.front();
    }
    const std::string notas = p.notas.value_or("");
    const std::string accion = op ? op->accion : "";
    std::string tipo = "Crédito registrado";
    // The notes are tested first, so a credit marked as a balance adjustment keeps that type
    // whatever its operation says.
    if (notas == NOTA_AJUSTE_DE_SALDO) tipo = "Ajuste de saldo";
    else if (notas == NOTA_REFINANCIAMIENTO || accion == "refinanciar") tipo = "Refinanciamiento";
    else if (accion == "crear") tipo = "Crédito nuevo";
    else if (accion == "nueva_disposicion" || accion == "reactivar") {
      // `op` cannot be null here: a non-empty action comes only from a linked operation.
      const std::string antes = op->estadoAnterior.value_or("");
      const double saldo = op->saldoAnterior.value_or(0);
      // The earlier state decides before the balance does. A balance up to 0.01 counts as paid
      // off, so an active client with 0.01 gets "Renovación" and one with 350 gets "Aumento".
      if (antes == ESTADO_BURO) tipo = "Reactivación";
      else if (antes == ESTADO_LIQUIDADO || (op->saldoAnterior && saldo <= 0.01)) tipo = "Renovación";
      else if (antes == ESTADO_ACTIVO && saldo > 0.01) tipo = "Aumento";
    }
    std::optional<std::string> nota;
    if (tipo == "Crédito registrado") nota = "No consta un antecedente suficiente para distinguir renovación de aumento.";
    else if (tipo == "Refinanciamiento") nota = "Consolidación de deuda; no implica dinero nuevo entregado.";
    else if (tipo == "Ajuste de saldo") nota = "Ajuste contable; no se presenta como dinero nuevo entregado.";
    cambios.push_back({p.id, p.clienteId, p.fecha, cobroDelPeriodo(p.fecha, diaCobro, periodo), tipo, p.capital,
                       p.montoTotal, p.estado, nota});
  }
  // Ordered by real date, not by collection date; equal dates go by credit id.
  std::stable_sort(cambios.begin(), cambios.end(), [](const CambioDeCredito& a, const CambioDeCredito& b) {
    return a.fecha != b.fecha ? a.fecha < b.fecha : a.prestamoId < b.prestamoId;
  });
  return cambios;
}

MarcasDeCredito marcasDeCredito(const std::vector<CambioDeCredito>& cambios, const std::vector<long long>& clientes,
                                const std::vector<std::string>& fechas, std::string desde, std::string hasta) {
  const std::unordered_set<long long> elegidos(clientes.begin(), clientes.end());
  std::map<std::pair<long long, std::string>, std::vector<const CambioDeCredito*>> grupos;
  // Starts from the dates the table already has and adds those with changes, so every mark has a
  // date to stand on.
  std::set<std::string> todas(fechas.begin(), fechas.end());
  for (const auto& c : cambios) {
    // Both ends of the range are included, and it is the collection date that is tested.
    if (!elegidos.count(c.clienteId) || c.fechaCobro < desde || c.fechaCobro > hasta) continue;
    grupos[{c.clienteId, c.fechaCobro}].push_back(&c);
    todas.insert(c.fechaCobro);
  }
  MarcasDeCredito m;
  m.fechas.assign(todas.begin(), todas.end());
  // Marks come out by client id and then by date, from the order of the map key.
  for (const auto& [clave, grupo] : grupos) {
    MarcaDeCredito marca{clave.first, clave.second, {}, {}};
    // One credit shows its type; three on the same date show "3 créditos", with a tooltip line for
    // each.
    marca.texto = grupo.size() == 1 ? grupo.front()->tipo : std::to_string(grupo.size()) + " créditos";
    bool cancelado = false;
    for (auto* c : grupo) {
      if (c->estado == CREDITO_CANCELADA) cancelado = true;
      if (!marca.ayuda.empty()) marca.ayuda += "\n";
      marca.ayuda += c->tipo + " · Préstamo " + std::to_string(c->prestamoId) + " · Fecha real " + c->fecha +
                     " · Periodo de cobro " + c->fechaCobro + " · " + c->estado;
      if (c->nota) marca.ayuda += " · " + *c->nota;
    }
    // A single cancelled credit is enough to mark the whole group; the tooltip tells which one it
    // is.
    if (cancelado) marca.texto += " · Cancelado";
    m.marcas.push_back(std::move(marca));
  }
  return m;
}

namespace {

// Balance adjustments are left out even with a balance pending, so they cannot set the start date.
bool esVigente(const PrestamoHistorial& p) {
  return p.estado == CREDITO_ACTIVA && p.saldoPendiente > 0 && p.notas.value_or("") != NOTA_AJUSTE_DE_SALDO;
}

InicioDeCredito inicioDe(const ClienteResumen& cliente, std::vector<const PrestamoHistorial*> vigentes) {
  // Oldest first, so the start shown is that of the earliest credit still in force, with the count
  // of all of them.
  std::stable_sort(vigentes.begin(), vigentes.end(), [](auto* a, auto* b) { return a->fecha < b->fecha; });
  // Without a credit in force the date comes from the client record, which may have none, and the
  // count is 0.
  if (vigentes.empty()) return {cliente.fechaInicioCredito, 0, "ficha"};
  return {vigentes.front()->fecha, static_cast<int>(vigentes.size()), "vigente"};
}

}  // namespace

InicioDeCredito inicioDeCredito(const ClienteResumen& cliente, const std::vector<PrestamoHistorial>& creditos) {
  std::vector<const PrestamoHistorial*> vigentes;
  for (const auto& p : creditos)
    if (p.clienteId == cliente.id && esVigente(p)) vigentes.push_back(&p);
  return inicioDe(cliente, std::move(vigentes));
}

std::vector<InicioDeCredito> iniciosDeCredito(const std::vector<ClienteResumen>& clientes,
                                              const std::vector<PrestamoHistorial>& creditos) {
  // Grouping once avoids scanning all the credits again for each client.
  std::unordered_map<long long, std::vector<const PrestamoHistorial*>> porCliente;
  for (const auto& p : creditos)
    if (esVigente(p)) porCliente[p.clienteId].push_back(&p);
  std::vector<InicioDeCredito> r;
  r.reserve(clientes.size());
  for (const auto& c : clientes) {
    auto it = porCliente.find(c.id);
    // Results follow the order of `clientes`, one for each entry. The group is copied because
    // inicioDe sorts its own list, so a repeated client still finds it whole.
    r.push_back(inicioDe(c, it == porCliente.end() ? std::vector<const PrestamoHistorial*>{} : it->second));
  }
  return r;
}

}  // namespace nucleo
