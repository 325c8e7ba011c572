/*
 * Runs one background thread per service that closes due periods at a fixed interval.
 * iniciarCierres puts its owner in a map keyed by the service's address, and detenerCierres takes
 * it out and joins it. One global mutex guards the map; the service must outlive its timer, which
 * keeps a reference.
 */
#include "libro/programador.hpp"

#include "comun/tiempo.hpp"
#include "datos/candados.hpp"
#include "libro/cierre.hpp"
#include "servicio.hpp"

#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace libro {

namespace {

class Programador {
 public:
  explicit Programador(nube::Servicio& s) : servicio_(s), hilo_([this] { correr(); }) {}
  ~Programador() {
    {
      std::lock_guard<std::mutex> g(m_);
      fin_ = true;
    }
    cv_.notify_all();
    hilo_.join();
  }

 private:
  void correr() {
    std::unique_lock<std::mutex> g(m_);
    // One interval after start, then every interval: calls made at start catch up by
    // themselves.
    const auto intervalo = std::chrono::seconds(servicio_.ajustes().cierres_cada_segundos);
    while (!cv_.wait_for(g, intervalo, [this] { return fin_; })) {
      // Released during the pass so the destructor can set fin_ meanwhile; the stop then takes
      // effect when the pass ends.
      g.unlock();
      cerrarTodas();
      g.lock();
    }
  }

  void cerrarTodas() {
    // An exception leaving the thread would end the process. Caught outside the loop, it also
    // leaves the remaining businesses until the next interval.
    try {
      auto db = servicio_.base().tomar();
      std::vector<std::string> empresas;
      for (const auto& f : db->consultar("SELECT empresa_id FROM libro_empresas")) empresas.push_back(f.texto("empresa_id"));
      for (const auto& e : empresas) {
        nube::datos::Transaccion t(*db);
        // Another instance's timer (or a write's catch-up) closing this business already
        // does the work: this one goes on to the next business instead of queueing.
        if (!db->intentarBloquear(nube::datos::candadoDeCierre(e))) continue;
        cerrarPeriodosVencidos(*db, cargarNegocio(*db, e), nube::segundosUnix());
        t.confirmar();
      }
    } catch (const std::exception& x) {
      std::fprintf(stderr, "cierre de periodos: %s\n", x.what());
    }
  }

  nube::Servicio& servicio_;
  std::mutex m_;
  std::condition_variable cv_;
  bool fin_ = false;
  // Declared last: members are built in this order, and the thread uses the mutex, the condition
  // and fin_ once it starts.
  std::thread hilo_;
};

std::mutex candado;
std::map<nube::Servicio*, std::unique_ptr<Programador>>& programadores() {
  static std::map<nube::Servicio*, std::unique_ptr<Programador>> p;
  return p;
}

}  // namespace

void iniciarCierres(nube::Servicio& s) {
  std::lock_guard<std::mutex> g(candado);
  auto& p = programadores()[&s];
  if (!p) p = std::make_unique<Programador>(s);
}

void detenerCierres(nube::Servicio& s) {
  // Declared outside the locked block, so the join runs after candado is released and a long pass
  // holds up no other service.
  std::unique_ptr<Programador> p;
  {
    std::lock_guard<std::mutex> g(candado);
    auto it = programadores().find(&s);
    if (it == programadores().end()) return;
    p = std::move(it->second);
    programadores().erase(it);
  }
}

}  // namespace libro
