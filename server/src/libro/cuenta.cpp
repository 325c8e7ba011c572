#include "libro/cuenta.hpp"

#include "calendario/fechas.hpp"
#include "credito/condiciones.hpp"

#include <algorithm>
#include <tuple>

namespace libro {

using nube::datos::Conexion;
using nube::datos::Fila;

namespace {

Reparto repartoDe(const Json& j) {
  Reparto r;
  if (!j.is_array()) return r;
  for (const auto& e : j) r.push_back({e.value("disposicion_id", 0LL), e.value("monto", 0LL)});
  return r;
}

Json repartoJson(const Reparto& r) {
  Json a = Json::array();
  for (const auto& [id, m] : r) a.push_back({{"disposicion_id", id}, {"monto", m}});
  return a;
}

void insertar(Conexion& db, const std::string& tabla, const Json& fila) {
  std::string columnas, marcas;
  nube::datos::Parametros valores;
  for (auto it = fila.begin(); it != fila.end(); ++it) {
    if (!columnas.empty()) columnas += ", ", marcas += ", ";
    columnas += it.key();
    marcas += "?";
    valores.push_back(it.value());
  }
  db.ejecutar("INSERT INTO " + tabla + " (" + columnas + ") VALUES (" + marcas + ")", valores);
}

void actualizar(Conexion& db, const std::string& tabla, const Json& cambios, const std::string& empresa, long long id) {
  if (cambios.empty()) return;
  std::string asignaciones;
  nube::datos::Parametros valores;
  for (auto it = cambios.begin(); it != cambios.end(); ++it) {
    if (!asignaciones.empty()) asignaciones += ", ";
    asignaciones += it.key() + " = ?";
    valores.push_back(it.value());
  }
  valores.push_back(empresa);
  valores.push_back(id);
  db.ejecutar("UPDATE " + tabla + " SET " + asignaciones + " WHERE empresa_id = ? AND id = ?", valores);
}

std::optional<std::string> opcional(const Fila& f, const char* c) { return f.textoOpcional(c); }

}  // namespace

Json cargosJson(const std::vector<CargoCredito>& cargos) {
  Json a = Json::array();
  for (const auto& c : cargos) a.push_back({{"disposicion_id", c.disposicion}, {"interes", c.interes}, {"mora", c.mora}});
  return a;
}

RegistroLibro* Cuenta::registro(long long id) {
  for (auto& r : registros)
    if (r.id == id) return &r;
  return nullptr;
}

DatosRegistro* Cuenta::datosDe(long long id) {
  for (size_t i = 0; i < registros.size(); ++i)
    if (registros[i].id == id) return &datos[i];
  return nullptr;
}

CreditoLibro* Cuenta::credito(long long id) {
  for (auto& c : creditos)
    if (c.id == id) return &c;
  return nullptr;
}

bool Cuenta::mismoPeriodo(const std::string& a, const std::string& b) const {
  if (a == b) return true;
  return periodo && nucleo::inicioDelPeriodo(a, periodo) == nucleo::inicioDelPeriodo(b, periodo);
}

bool Cuenta::ocupada(const std::string& fecha, const std::set<std::string>& ocupadas) const {
  if (ocupadas.count(fecha)) return true;
  if (!periodo) return false;
  // A period spans at most seven days from its start.
  const std::string inicio = nucleo::inicioDelPeriodo(fecha, periodo);
  const std::string fin = nucleo::sumarDias(inicio, 7);
  for (auto it = ocupadas.lower_bound(inicio); it != ocupadas.end() && *it < fin; ++it)
    if (nucleo::inicioDelPeriodo(*it, periodo) == inicio) return true;
  return false;
}

const RegistroLibro* Cuenta::registroEn(const std::string& fecha) const {
  const RegistroLibro* mejor = nullptr;
  for (const auto& r : registros)
    if (!r.anulado && r.cuentaComoCobro() && !r.eraBuro && r.secuencia > inicioCiclo && r.fecha == fecha &&
        (!mejor || r.id > mejor->id))
      mejor = &r;
  return mejor;
}

bool Cuenta::antesDeEstructural(const std::string& fechaOrden, long long secuencia) const {
  for (const auto& m : movimientos)
    if (m.estructural && std::tie(fechaOrden, secuencia) < std::tie(m.fecha, m.secuencia)) return true;
  return false;
}

std::set<std::string> Cuenta::fechasOcupadas() const {
  std::set<std::string> s;
  for (const auto& r : registros)
    if (!r.anulado && r.cuentaComoCobro() && !r.eraBuro && r.secuencia > inicioCiclo) s.insert(r.fecha);
  return s;
}

std::optional<Cuenta> cargarCuenta(Conexion& db, const std::string& empresa, long long id) {
  auto f = db.una("SELECT * FROM clientes WHERE empresa_id = ? AND id = ?", {empresa, id});
  if (!f) return std::nullopt;
  Cuenta c;
  c.empresa = empresa;
  if (auto e = db.una("SELECT periodo_inicio, periodo_inicio_anterior, periodo_cambio_desde FROM empresas WHERE id = ?", {empresa})) {
    nucleo::Periodo p;
    p.inicio = static_cast<int>(e->entero("periodo_inicio"));
    if (!e->nulo("periodo_inicio_anterior")) p.anterior = static_cast<int>(e->entero("periodo_inicio_anterior"));
    if (auto d = e->textoOpcional("periodo_cambio_desde"); d && !d->empty()) p.cambioDesde = d;
    c.periodo = p;
  }
  auto& k = c.cliente;
  k.id = id;
  k.nombre = f->texto("nombre");
  k.telefono = opcional(*f, "telefono");
  k.estado = f->texto("estado_credito");
  k.saldo = f->entero("saldo_actual");
  k.proximaFecha = opcional(*f, "proxima_fecha");
  k.frecuencia = f->texto("frecuencia_pago");
  k.inicioCredito = opcional(*f, "fecha_inicio_credito");
  k.pagoMinimo = f->entero("pago_minimo");
  k.interesTipo = f->texto("interes_tipo");
  k.interesValor = f->entero("interes_valor");
  k.interesFrecuencia = f->texto("interes_frecuencia");
  k.moraTipo = f->texto("mora_tipo");
  k.moraValor = f->entero("mora_valor");
  k.montoBuro = f->entero("monto_buro");
  k.fechaBuro = opcional(*f, "fecha_buro");
  k.fechaLiquidado = opcional(*f, "fecha_liquidado");
  k.pausaDesde = opcional(*f, "cobros_pausados_desde");
  k.pausaHasta = opcional(*f, "cobros_pausados_hasta");
  k.motivoPausa = opcional(*f, "motivo_pausa");
  k.vecesBuro = static_cast<int>(f->entero("veces_buro"));
  k.ancla = opcional(*f, "ancla_cobro");
  k.revision = f->entero("revision_cuenta");

  for (const auto& d : db.consultar("SELECT * FROM disposiciones WHERE empresa_id = ? AND cliente_id = ? ORDER BY id",
                                    {empresa, id})) {
    CreditoLibro cr;
    cr.id = d.entero("id");
    cr.fecha = d.texto("fecha");
    cr.fechaOrden = d.texto("fecha_orden");
    cr.secuencia = d.entero("secuencia");
    cr.montoTotal = d.entero("monto_total");
    cr.interesTipo = d.texto("interes_tipo");
    cr.interesValor = d.entero("interes_valor");
    cr.interesFrecuencia = d.texto("interes_frecuencia");
    cr.moraTipo = d.texto("mora_tipo");
    cr.moraValor = d.entero("mora_valor");
    cr.estado = d.texto("estado");
    cr.saldo = d.entero("saldo_pendiente");
    c.creditos.push_back(cr);
    c.notasCredito.push_back(d.texto("notas"));
  }
  std::map<long long, Reparto> asignaciones;
  for (const auto& a : db.consultar(
           "SELECT pago_id, disposicion_id, monto FROM asignaciones_abono WHERE empresa_id = ? AND pago_id IN "
           "(SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ?) ORDER BY pago_id, disposicion_id",
           {empresa, empresa, id}))
    asignaciones[a.entero("pago_id")].push_back({a.entero("disposicion_id"), a.entero("monto")});
  for (const auto& p : db.consultar("SELECT * FROM pagos WHERE empresa_id = ? AND cliente_id = ? ORDER BY id",
                                    {empresa, id})) {
    RegistroLibro r;
    r.id = p.entero("id");
    r.fecha = p.texto("fecha");
    r.fechaOrden = p.texto("fecha_orden");
    r.secuencia = p.entero("secuencia");
    r.estado = p.texto("estado");
    r.monto = p.entero("monto_abonado");
    r.abonoInicial = p.entero("abono_inicial") != 0;
    r.cubrePrimerCobro = p.entero("cubre_primer_cobro") != 0;
    if (!p.nulo("abono_disposicion_id")) r.abonoDisposicion = p.entero("abono_disposicion_id");
    r.eraBuro = p.entero("era_buro") != 0;
    r.legado = p.entero("legado") != 0;
    r.anulado = !p.nulo("anulado_en");
    for (const auto& e : p.json("cargos"))
      r.cargos.push_back({e.value("disposicion_id", 0LL), e.value("interes", 0LL), e.value("mora", 0LL)});
    r.asignaciones = asignaciones[r.id];
    r.saldoAntes = p.entero("saldo_antes");
    r.saldoDespues = p.entero("saldo_despues");
    c.registros.push_back(r);
    DatosRegistro dr;
    dr.fechaRecepcion = opcional(p, "fecha_recepcion");
    dr.capturadoPor = opcional(p, "capturado_por");
    dr.capturadoEn = opcional(p, "capturado_en");
    dr.registradoEn = opcional(p, "registrado_en");
    dr.corregidoPor = opcional(p, "corregido_por");
    dr.motivoCorreccion = opcional(p, "motivo_correccion");
    dr.formaPago = opcional(p, "forma_pago");
    if (!p.nulo("pago_minimo_aplicado")) dr.pagoMinimoAplicado = p.entero("pago_minimo_aplicado");
    dr.origen = p.texto("origen");
    dr.bajoMinimo = p.entero("bajo_minimo") != 0;
    c.datos.push_back(dr);
  }
  for (const auto& m : db.consultar("SELECT * FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ? ORDER BY id",
                                    {empresa, id})) {
    MovimientoLibro mv;
    mv.id = m.entero("id");
    mv.fecha = m.texto("fecha").substr(0, 10);
    mv.secuencia = m.entero("secuencia");
    mv.estructural = m.entero("estructural") != 0;
    mv.reparteAbono = m.entero("reparte_abono") != 0;
    mv.reiniciaIntereses = m.entero("reinicia_intereses") != 0;
    mv.monto = m.entero("monto");
    mv.efectos = repartoDe(m.json("efectos"));
    c.movimientos.push_back(mv);
    c.tiposMovimiento.push_back(m.texto("tipo"));
    if (m.texto("tipo") == "Crédito inicial") c.inicioCiclo = std::max(c.inicioCiclo, mv.secuencia);
  }
  return c;
}

bool enPausa(const FichaCliente& c, const std::string& fecha) {
  return c.pausaHasta && fecha <= *c.pausaHasta && (!c.pausaDesde || fecha >= *c.pausaDesde);
}

std::optional<std::string> proximaFecha(const Cuenta& c, const Negocio& n, const std::string& hoy) {
  const auto& k = c.cliente;
  if (k.estado != "Activo" || k.saldo <= 0) return std::nullopt;
  std::string ancla = k.ancla ? *k.ancla
                              : nucleo::siguienteDiaDeCobro(k.inicioCredito.value_or(hoy), n.diaCobro);
  const int largo = nucleo::diasDelPeriodo(k.frecuencia);
  const std::string desde = n.inicioDe(hoy);
  std::string d = ancla;
  if (d < desde) {
    int dias = nucleo::diasEntre(d, desde);
    d = nucleo::sumarDias(d, ((dias + largo - 1) / largo) * largo);
  }
  const auto ocupadas = c.fechasOcupadas();
  for (int i = 0; i < 5000; ++i, d = nucleo::sumarDias(d, largo))
    if (!c.ocupada(d, ocupadas) && !enPausa(k, d)) return d;
  return std::nullopt;
}

Asiento asentar(Cuenta& c, const Negocio& n, const std::string& hoy) {
  Asiento a;
  a.estadoAntes = c.cliente.estado;
  a.saldoAntes = c.cliente.saldo;
  a.recalculo = recalcular(c.creditos, c.registros, c.movimientos);
  c.recalculados = a.recalculo.registrosCambiados;
  auto& k = c.cliente;
  k.saldo = a.recalculo.saldo;
  if ((k.estado == "Activo" || k.estado == "Buro") && k.saldo == 0) {
    k.estado = "Liquidado";
    k.fechaLiquidado = a.recalculo.fechaSaldoCero.value_or(hoy);
  } else if (k.estado == "Liquidado" && k.saldo > 0) {
    k.estado = "Activo";
    k.fechaLiquidado.reset();
  }
  k.proximaFecha = proximaFecha(c, n, hoy);
  return a;
}

long long siguienteId(Conexion& db, const std::string& empresa, const std::string& tabla) {
  return db
      .valor("INSERT INTO secuencias (empresa_id, tabla, siguiente) VALUES (?, ?, 2) "
             "ON CONFLICT (empresa_id, tabla) DO UPDATE SET siguiente = siguiente + 1 RETURNING siguiente - 1",
             {empresa, tabla})
      .get<long long>();
}

long long siguienteSecuencia(Conexion& db, const std::string& empresa) { return siguienteId(db, empresa, "libro"); }

void guardarCuenta(Conexion& db, Cuenta& c) {
  const auto& e = c.empresa;
  auto esNuevo = [](const auto& lista, long long id) {
    for (const auto& [i, _] : lista)
      if (i == id) return true;
    return false;
  };
  for (const auto& [id, extra] : c.creditosNuevos) {
    const CreditoLibro* cr = c.credito(id);
    Json fila = extra;
    fila["empresa_id"] = e;
    fila["id"] = id;
    fila["cliente_id"] = c.cliente.id;
    fila["fecha"] = cr->fecha;
    fila["fecha_orden"] = cr->fechaOrden;
    fila["secuencia"] = cr->secuencia;
    fila["monto_total"] = cr->montoTotal;
    fila["interes_tipo"] = cr->interesTipo;
    fila["interes_valor"] = cr->interesValor;
    fila["interes_frecuencia"] = cr->interesFrecuencia;
    fila["mora_tipo"] = cr->moraTipo;
    fila["mora_valor"] = cr->moraValor;
    fila["estado"] = cr->estado;
    fila["saldo_pendiente"] = cr->saldo;
    insertar(db, "disposiciones", fila);
  }
  for (const auto& cr : c.creditos)
    if (!esNuevo(c.creditosNuevos, cr.id))
      db.ejecutar("UPDATE disposiciones SET saldo_pendiente = ?, estado = ? WHERE empresa_id = ? AND id = ? AND "
                  "(saldo_pendiente <> ? OR estado <> ?)",
                  {cr.saldo, cr.estado, e, cr.id, cr.saldo, cr.estado});

  for (const auto& [id, extra] : c.movimientosNuevos) {
    const MovimientoLibro* m = nullptr;
    for (const auto& x : c.movimientos)
      if (x.id == id) m = &x;
    Json fila = extra;
    fila["empresa_id"] = e;
    fila["id"] = id;
    fila["cliente_id"] = c.cliente.id;
    if (!fila.contains("fecha")) fila["fecha"] = m->fecha;
    fila["secuencia"] = m->secuencia;
    fila["monto"] = m->monto;
    fila["estructural"] = m->estructural;
    fila["reparte_abono"] = m->reparteAbono;
    fila["reinicia_intereses"] = m->reiniciaIntereses;
    fila["efectos"] = repartoJson(m->efectos).dump();
    insertar(db, "movimientos_cuenta", fila);
  }
  for (const auto& m : c.movimientos)
    if (!esNuevo(c.movimientosNuevos, m.id))
      db.ejecutar("UPDATE movimientos_cuenta SET efectos = ? WHERE empresa_id = ? AND id = ? AND efectos <> ?",
                  {repartoJson(m.efectos).dump(), e, m.id, repartoJson(m.efectos).dump()});

  auto escribirAsignaciones = [&](const RegistroLibro& r) {
    db.ejecutar("DELETE FROM asignaciones_abono WHERE empresa_id = ? AND pago_id = ?", {e, r.id});
    for (const auto& [disp, monto] : r.asignaciones)
      db.ejecutar("INSERT INTO asignaciones_abono (empresa_id, pago_id, disposicion_id, monto) VALUES (?, ?, ?, ?)",
                  {e, r.id, disp, monto});
  };
  for (const auto& [id, extra] : c.registrosNuevos) {
    const RegistroLibro* r = c.registro(id);
    Json fila = extra;
    fila["empresa_id"] = e;
    fila["id"] = id;
    fila["cliente_id"] = c.cliente.id;
    fila["fecha"] = r->fecha;
    fila["fecha_orden"] = r->fechaOrden;
    fila["secuencia"] = r->secuencia;
    fila["estado"] = r->estado;
    fila["monto_abonado"] = r->monto;
    fila["abono_inicial"] = r->abonoInicial;
    fila["cubre_primer_cobro"] = r->cubrePrimerCobro;
    if (r->abonoDisposicion) fila["abono_disposicion_id"] = *r->abonoDisposicion;
    fila["era_buro"] = r->eraBuro;
    fila["interes_cargado"] = r->interes();
    fila["mora_cargada"] = r->mora();
    fila["cargos"] = cargosJson(r->cargos).dump();
    fila["saldo_antes"] = r->saldoAntes;
    fila["saldo_despues"] = r->saldoDespues;
    insertar(db, "pagos", fila);
    escribirAsignaciones(*r);
  }
  // Existing records: those the replay changed and those an operation touched.
  std::set<long long> cambiados(c.recalculados.begin(), c.recalculados.end());
  for (const auto& [id, _] : c.registrosCambios) cambiados.insert(id);
  for (long long id : cambiados) {
    if (esNuevo(c.registrosNuevos, id)) continue;
    const RegistroLibro* r = c.registro(id);
    if (!r) continue;
    Json cambios = c.registrosCambios.count(id) ? c.registrosCambios[id] : Json::object();
    cambios["estado"] = r->estado;
    cambios["monto_abonado"] = r->monto;
    cambios["interes_cargado"] = r->interes();
    cambios["mora_cargada"] = r->mora();
    cambios["cargos"] = cargosJson(r->cargos).dump();
    cambios["saldo_antes"] = r->saldoAntes;
    cambios["saldo_despues"] = r->saldoDespues;
    actualizar(db, "pagos", cambios, e, id);
    if (r->anulado)
      db.ejecutar("DELETE FROM asignaciones_abono WHERE empresa_id = ? AND pago_id = ?", {e, r->id});
    else
      escribirAsignaciones(*r);
  }
  const auto& k = c.cliente;
  Json cambios = c.clienteCambios;
  cambios["saldo_actual"] = k.saldo;
  cambios["estado_credito"] = k.estado;
  cambios["proxima_fecha"] = k.proximaFecha ? Json(*k.proximaFecha) : Json(nullptr);
  cambios["fecha_liquidado"] = k.fechaLiquidado ? Json(*k.fechaLiquidado) : Json(nullptr);
  cambios["revision_cuenta"] = k.revision + 1;
  actualizar(db, "clientes", cambios, e, k.id);
  c.cliente.revision += 1;
}

}  // namespace libro
