// The service is killed in the middle of a burst of registrations. On restart every payment
// that got an answer is there exactly once, and nothing half-written is left: each record
// has its idempotency row, its spread over credits, and the balances add up.
// Fuera de Windows: it forks a child service and kills it with a signal (fork, POSIX signals).
#include "../ayuda.hpp"
#include "calendario/fechas.hpp"
#include "libro/negocio.hpp"
#include "rpc/registro.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <thread>

namespace prueba {
namespace {

// Climbs from the running test's own folder towards the root until an ancestor holds the built
// service, so the test works from any working directory inside the tree. An empty path tells the
// caller to skip.
std::filesystem::path programaDelServicio() {
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  for (; !p.empty() && p != p.root_path(); p = p.parent_path())
    if (std::filesystem::exists(p / "build/bin/tandara-nube")) return p / "build/bin/tandara-nube";
  return {};
}

// Binding with port 0 makes the kernel pick a free one, which getsockname reads back. The socket
// is closed before returning so that the child can bind the same number.
int puertoLibre() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t l = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
  int p = ntohs(a.sin_port);
  close(s);
  return p;
}

// Forks, runs the service in the child and polls from the parent until it answers. The polling
// sleeps add up to 500 x 20 ms = 10 s at most, and the pid is returned either way.
pid_t arrancar(const std::filesystem::path& programa, const std::filesystem::path& datos, int puerto) {
  pid_t pid = fork();
  if (pid == 0) {
    int nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, 1);
    dup2(nulo, 2);
    std::string p = std::to_string(puerto);
    execl(programa.c_str(), programa.c_str(), "--datos", datos.c_str(), "--puerto", p.c_str(), nullptr);
    // Reached only if execl fails. _exit ends the child without running the exit handlers and
    // buffers it inherited from the test process.
    _exit(127);
  }
  httplib::Client c("127.0.0.1", puerto);
  for (int i = 0; i < 500; ++i) {
    // Any HTTP reply proves the service is listening, so the status is not looked at.
    if (auto r = c.Get("/rest/v1/")) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pid;
}

// A registration whose 200 answer reached the client, with the request id and payment id to look
// up after the crash.
struct Respondido {
  long long cliente;
  std::string solicitud;
  long long pago;
};

}  // namespace

// Seeds clients in process, runs the real program as a child, kills it during parallel
// registrations, restarts it, then opens the same data in process to compare rows. The stages must
// not overlap: each holder of the data folder is gone before the next one opens it.
TEST(LibroCaida, ElServicioMuereAMediaRafagaYNadaQuedaAMedias) {
  const auto programa = programaDelServicio();
  if (programa.empty()) GTEST_SKIP() << "tandara-nube no está compilado";
  std::string base;
  const auto carpeta = carpetaDeServicio(&base);
  const std::map<std::string, std::string> ajustesBase{{"argon2_memoria_kib", "8192"}, {"argon2_pasadas", "1"}};
  constexpr int CLIENTES = 240;
  std::string empresa, token, clave;
  std::vector<long long> clientes;
  {
    // This block ends before the child starts: the connection and the in-process service are
    // destroyed here, leaving the folder to the child. Only the ids, key and token outlive it.
    nube::Servicio svc(nube::cargarAjustes(carpeta, ajustesBase));
    auto e = crearEmpresaDePrueba(svc, "Caída");
    auto ctx = contextoDe(svc, e.adminId);
    auto db = svc.base().tomar();
    const std::string hoy = libro::cargarNegocio(*db, e.id).hoy(nube::segundosUnix());
    for (int i = 0; i < CLIENTES; ++i)
      clientes.push_back(nube::ejecutarProcedimiento(
          *db, ctx, svc.ajustes(), "clientes_crear",
          {{"p_solicitud", nube::uuidNuevo()}, {"p_empresa", e.id},
           {"p_datos", {{"nombre", "Cliente " + std::to_string(i)}}},
           {"p_credito", {{"fecha", nucleo::sumarDias(hoy, -14)}, {"frecuencia_pago", "Semanal"}, {"capital", 1000},
                          {"entrega", "Efectivo"}}}})["cliente_id"]);
    empresa = e.id;
    clave = svc.ajustes().clave_publica;
    token = sesionPara(svc, e.adminId)["access_token"];
    svc.detener();
  }
  const int puerto = puertoLibre();
  pid_t pid = arrancar(programa, carpeta, puerto);
  ASSERT_GT(pid, 0);

  std::mutex m;
  std::vector<Respondido> respondidos;
  // Hands each client index to a single thread, so at most one registration is sent per client and
  // the later count of 1 is exact.
  std::atomic<size_t> siguiente{0};
  std::atomic<bool> caido{false};
  std::vector<std::thread> hilos;
  // The threads capture the locals by reference, so they must be joined before any of those go out
  // of scope.
  for (int h = 0; h < 8; ++h)
    hilos.emplace_back([&] {
      httplib::Client c("127.0.0.1", puerto);
      c.set_read_timeout(5, 0);
      httplib::Headers cab{{"apikey", clave}, {"Authorization", "Bearer " + token}};
      for (size_t i; (i = siguiente++) < clientes.size() && !caido;) {
        // Registering needs the revision that this preparation returns.
        auto plan = c.Post("/rest/v1/rpc/cobranza_preparar", cab,
                           nlohmann::json{{"p_empresa", empresa}, {"p_cliente", clientes[i]}, {"p_estado", "Pago"}}.dump(),
                           "application/json");
        // After the kill the requests get no reply, and that ends the thread.
        if (!plan || plan->status != 200) break;
        const std::string solicitud = nube::uuidNuevo();
        // Amounts cycle through 100, 150, 200, 250 and 300 by index, so a mixed-up payment tends
        // to show in the balances: i = 7 pays 100 + 2 x 50 = 200.
        auto r = c.Post("/rest/v1/rpc/cobranza_registrar", cab,
                        nlohmann::json{{"p_solicitud", solicitud}, {"p_empresa", empresa}, {"p_cliente", clientes[i]},
                                       {"p_estado", "Pago"}, {"p_revision", nlohmann::json::parse(plan->body)["revision"]},
                                       {"p_monto", 100 + static_cast<int>(i % 5) * 50}, {"p_confirmar_menor", false},
                                       {"p_forma_pago", "Efectivo"}}
                            .dump(),
                        "application/json");
        // A request cut off here is left out of respondidos, since its payment may or may not have
        // been stored. The checks over the whole business cover both outcomes.
        if (!r || r->status != 200) break;
        std::lock_guard<std::mutex> g(m);
        respondidos.push_back({clientes[i], solicitud, nlohmann::json::parse(r->body)["pago_id"]});
      }
    });
  // Waits for 60 answers out of 240 clients, so the kill lands with work still queued. The lock is
  // dropped before sleeping to let the threads add theirs.
  while (true) {
    {
      std::lock_guard<std::mutex> g(m);
      if (respondidos.size() >= 60) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // SIGKILL cannot be caught, so the service gets no chance to flush or close anything.
  kill(pid, SIGKILL);  // in the middle of the burst
  caido = true;
  // Reaps the child and confirms it is gone before its port and data are used again.
  waitpid(pid, nullptr, 0);
  // After the joins respondidos is read without the mutex.
  for (auto& h : hilos) h.join();
  // With all 240 answered the kill would have interrupted nothing, and the checks below would
  // prove little.
  ASSERT_LT(respondidos.size(), clientes.size()) << "la ráfaga terminó antes de la caída";

  // The service starts again on the same data.
  pid = arrancar(programa, carpeta, puerto);
  httplib::Client c("127.0.0.1", puerto);
  httplib::Headers cab{{"apikey", clave}, {"Authorization", "Bearer " + token}};
  // A retry of an answered request gives the same answer and records nothing new.
  const auto& primero = respondidos.front();
  // Asks to prepare a collection for a client whose payment was answered before the crash. The
  // restarted service must refuse it as already registered, using the token issued before the
  // child first started.
  auto plan = c.Post("/rest/v1/rpc/cobranza_preparar", cab,
                     nlohmann::json{{"p_empresa", empresa}, {"p_cliente", primero.cliente}, {"p_estado", "Pago"}}.dump(),
                     "application/json");
  ASSERT_TRUE(plan);
  EXPECT_NE(nlohmann::json::parse(plan->body)["message"].get<std::string>().find("Cobro ya registrado"), std::string::npos);
  // Stops the child and waits for its exit before this process opens the same data.
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);

  nube::Servicio svc(nube::cargarAjustes(carpeta, ajustesBase));
  auto db = svc.base().tomar();
  // The first count rules out a duplicate, the second ties the stored row to the id that was
  // answered, and the third finds its idempotency row.
  for (const auto& r : respondidos) {
    EXPECT_EQ(db->valor("SELECT COUNT(*) FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {empresa, r.cliente}).get<long long>(), 1);
    EXPECT_EQ(db->valor("SELECT COUNT(*) FROM pagos WHERE empresa_id = ? AND id = ? AND cliente_id = ?",
                        {empresa, r.pago, r.cliente}).get<long long>(), 1);
    EXPECT_EQ(db->valor("SELECT COUNT(*) FROM solicitudes WHERE empresa_id = ? AND id = ?", {empresa, r.solicitud}).get<long long>(), 1);
  }
  // Covers unanswered requests too: a payment stored without its request row, or the reverse,
  // makes the totals differ.
  EXPECT_EQ(db->valor("SELECT COUNT(*) FROM pagos WHERE empresa_id = ?", {empresa}).get<long long>(),
            db->valor("SELECT COUNT(*) FROM solicitudes WHERE empresa_id = ? AND procedimiento = 'cobranza_registrar'", {empresa})
                .get<long long>());
  for (const auto& p : db->consultar("SELECT p.id, p.cliente_id, p.monto_abonado, (SELECT COALESCE(SUM(monto), 0) FROM "
                                     "asignaciones_abono a WHERE a.empresa_id = p.empresa_id AND a.pago_id = p.id) AS repartido, "
                                     "c.saldo_actual, (SELECT SUM(saldo_pendiente) FROM disposiciones d WHERE d.empresa_id = "
                                     "p.empresa_id AND d.cliente_id = p.cliente_id) AS creditos FROM pagos p JOIN clientes c ON "
                                     "c.empresa_id = p.empresa_id AND c.id = p.cliente_id WHERE p.empresa_id = ?",
                                     {empresa})) {
    EXPECT_EQ(p.entero("repartido"), p.entero("monto_abonado")) << "pago " << p.entero("id");
    // Balances are stored in cents: the capital of 1000 is 100000, so a payment of 200 must leave
    // 80000. The client's credits must add up to that same balance.
    EXPECT_EQ(p.entero("saldo_actual"), 100000 - p.entero("monto_abonado"));
    EXPECT_EQ(p.entero("creditos"), p.entero("saldo_actual"));
  }
  // The opposite case: a client with no payment row must still owe the full 100000, so no balance
  // was lowered without its payment.
  EXPECT_EQ(db->valor("SELECT COUNT(*) FROM clientes WHERE empresa_id = ? AND saldo_actual <> 100000 AND id NOT IN (SELECT "
                      "cliente_id FROM pagos WHERE empresa_id = ?)",
                      {empresa, empresa}).get<long long>(),
            0);
  svc.detener();
  std::error_code ec;
  // The error_code overload keeps a failed cleanup from throwing and failing the test.
  std::filesystem::remove_all(carpeta, ec);
  borrarBaseDePrueba(base);
}

}  // namespace prueba
