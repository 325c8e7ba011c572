// Printing through a real CUPS scheduler that the test starts with its own configuration and
// socket; the raw queue's device is a TCP listener of the test, so the bytes that arrive are
// exactly the bytes a receipt printer would get.
#include "apoyo.hpp"
#include "comandos/comandos.hpp"
#include "impresion/ticket_raw.hpp"
#include "dinero/moneda.hpp"
#include "tickets/corte.hpp"
#include "plataforma/linux/plataforma_linux.hpp"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace tandara;
using nucleo::Json;
namespace fs = std::filesystem;

// Accepts connections on 127.0.0.1 and keeps what each one sent.
class Receptor {
 public:
  // The socket is already listening when the constructor returns, so a queue can be pointed at
  // puerto() at once.
  Receptor() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which makes the kernel choose a free one; getsockname below reads back
    // which.
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    socklen_t largo = sizeof dir;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&dir), &largo);
    puerto_ = ntohs(dir.sin_port);
    listen(fd_, 4);
    // Connections are served one after another and each becomes one entry, so an index in
    // recibidos_ is the order of arrival. A failed accept ends the thread.
    hilo_ = std::thread([this] {
      for (;;) {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        std::string datos;
        char bloque[4096];
        // Reading goes on until the sender closes, so a job that arrives in several pieces is
        // still kept as one string.
        for (ssize_t n; (n = read(c, bloque, sizeof bloque)) > 0;) datos.append(bloque, n);
        close(c);
        // The lock is taken only after the whole job has been read, so a slow sender does not
        // block esperar or cuantos.
        std::lock_guard l(m_);
        recibidos_.push_back(std::move(datos));
        cv_.notify_all();
      }
    });
  }
  ~Receptor() {
    // On Linux the shutdown wakes a thread blocked in accept, which closing the descriptor alone
    // does not do reliably; without it the join could hang.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    hilo_.join();
  }
  int puerto() const { return puerto_; }
  // Waits up to 60 seconds for the entry at this zero-based position and returns a copy of it, or
  // nothing on a timeout.
  std::optional<std::string> esperar(std::size_t indice) {
    std::unique_lock l(m_);
    if (!cv_.wait_for(l, std::chrono::seconds(60), [&] { return recibidos_.size() > indice; })) return std::nullopt;
    return recibidos_[indice];
  }
  std::size_t cuantos() {
    std::lock_guard l(m_);
    return recibidos_.size();
  }

 private:
  int fd_ = -1, puerto_ = 0;
  std::thread hilo_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::string> recibidos_;
};

// A private cupsd: its own folders under /tmp and a local socket; it needs root, as cupsd does.
class Planificador {
 public:
  Planificador() {
    // mkdtemp writes the final name over the X signs, so the template must be a writable array and
    // not a pointer to a literal.
    char plantilla[] = "/tmp/tandara-cups-XXXXXX";
    dir_ = mkdtemp(plantilla);
    // mkdtemp creates the folder for its owner alone. Opening it for reading and traversal lets
    // the scheduler's helpers, which run as lp, reach the subfolders.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const char* sub : {"run", "spool", "spool/tmp", "cache", "state", "log", "ppd"}) fs::create_directories(dir_ / sub);
    socket_ = dir_ / "run" / "cups.sock";
    // The scheduler listens on this local socket and no TCP port is configured here, and its
    // policy lets each operation through without a login, so lpadmin never stops to ask for a
    // password.
    prueba::escribirArchivo(dir_ / "cupsd.conf",
                            "Listen " + socket_.string() +
                                "\nDefaultAuthType None\nWebInterface No\nBrowsing No\nLogLevel warn\n"
                                "<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n</Limit>\n</Policy>\n");
    // Spool, cache, state and logs are all redirected into the temporary folder, which keeps the
    // machine's own printing setup out of the test.
    prueba::escribirArchivo(dir_ / "cups-files.conf",
                            "ServerRoot " + dir_.string() + "\nRequestRoot " + (dir_ / "spool").string() +
                                "\nCacheDir " + (dir_ / "cache").string() + "\nStateDir " + (dir_ / "state").string() +
                                "\nTempDir " + (dir_ / "spool/tmp").string() + "\nErrorLog " + (dir_ / "log/error_log").string() +
                                "\nAccessLog " + (dir_ / "log/access_log").string() + "\nPageLog " +
                                (dir_ / "log/page_log").string() + "\nUser lp\nGroup lp\nSystemGroup root\n");
    // ServerRoot no longer points to /etc/cups, so the rules for raw data have to be copied to the
    // new place.
    for (const char* f : {"raw.types", "raw.convs"}) fs::copy_file(fs::path("/etc/cups") / f, dir_ / f);
    // The folders were created by root, but the configuration names lp as the user for helper
    // programs, which need to write here.
    if (const passwd* lp = getpwnam("lp"))
      for (const char* sub : {"spool", "spool/tmp", "cache", "state"})
        if (chown((dir_ / sub).c_str(), lp->pw_uid, lp->pw_gid) != 0) perror("chown");
    pid_ = fork();
    if (pid_ == 0) {
      // The -f option keeps cupsd in the foreground, so pid_ is the scheduler itself and the
      // destructor can signal it and wait for it.
      execlp("cupsd", "cupsd", "-f", "-c", (dir_ / "cupsd.conf").c_str(), "-s", (dir_ / "cups-files.conf").c_str(), nullptr);
      // Reached only if cupsd could not be started. _exit skips the exit handlers and stream
      // buffers inherited from the test process.
      _exit(127);
    }
    // The CUPS library and its command-line tools read this variable, so lpstat, lpadmin and the
    // platform code under test all talk to the private scheduler. It must be set before the first
    // listo() call.
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    // Sleeps at most 200 times 50 ms, 10 seconds, besides the time lpstat takes. Running out is
    // not reported here; SetUp asserts listo() and shows the log.
    for (int i = 0; i < 200 && !listo(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~Planificador() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // The scheduler must have ended before its folder is removed, or it could still be writing
      // there.
      waitpid(pid_, nullptr, 0);
    }
    std::error_code e;
    fs::remove_all(dir_, e);
  }
  // A socket file alone does not prove that anyone answers, so lpstat asks the scheduler too, but
  // not before the file exists.
  bool listo() const { return fs::exists(socket_) && prueba::ejecutar({"lpstat", "-r"}, 10).codigo == 0; }
  // The raw model passes the bytes on unfiltered, and -E after the name makes the new queue
  // enabled and ready to accept jobs.
  bool cola(const std::string& nombre, int puerto) const {
    return prueba::ejecutar({"lpadmin", "-p", nombre, "-E", "-v", "socket://127.0.0.1:" + std::to_string(puerto), "-m", "raw"}).codigo == 0;
  }
  bool predeterminada(const std::string& nombre) const { return prueba::ejecutar({"lpadmin", "-d", nombre}).codigo == 0; }
  std::string log() const { return prueba::leerArchivo(dir_ / "log/error_log"); }

 private:
  fs::path dir_, socket_;
  pid_t pid_ = -1;
};

// One scheduler serves the whole suite, so queues and the default printer outlive the test that
// made them. The listing test expects no printers at its start and therefore has to run first, and
// each test uses queue names of its own.
class Impresoras : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without root or cupsd the pointer stays null, which SetUp turns into a skip. "command -v" is
    // a shell builtin, hence the call through sh.
    if (getuid() != 0 || prueba::ejecutar({"sh", "-c", "command -v cupsd"}).codigo != 0) return;
    planificador = new Planificador();
  }
  static void TearDownTestSuite() {
    delete planificador;
    planificador = nullptr;
  }
  void SetUp() override {
    if (!planificador) GTEST_SKIP() << "cupsd necesita root y el paquete cups-daemon";
    ASSERT_TRUE(planificador->listo()) << planificador->log();
  }
  Respuesta llamar(const char* comando, const Json& args) { return atenderComando(plataforma, comando, args); }

  static Planificador* planificador;
  prueba::CasaTemporal casa;
  linux_::PlataformaLinux plataforma;
};
Planificador* Impresoras::planificador = nullptr;

TEST_F(Impresoras, ListaSinImpresorasYConDosOrdenadasConLaPredeterminada) {
  auto vacia = llamar("listar_impresoras", Json::object());
  ASSERT_TRUE(vacia.ok) << vacia.mensaje;
  // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
  // inside the braces.
  EXPECT_EQ(vacia.valor, (Json{{"impresoras", Json::array()}, {"predeterminada", ""}}));

  Receptor receptor;
  ASSERT_TRUE(planificador->cola("Beta", receptor.puerto()));
  ASSERT_TRUE(planificador->cola("alfa", receptor.puerto()));
  auto sinPredeterminada = llamar("listar_impresoras", Json::object());
  // The order ignores case: by byte value "Beta" would come before "alfa", since B is 66 and a is
  // 97.
  EXPECT_EQ(sinPredeterminada.valor, (Json{{"impresoras", {"alfa", "Beta"}}, {"predeterminada", ""}}));
  ASSERT_TRUE(planificador->predeterminada("Beta"));
  EXPECT_EQ(llamar("listar_impresoras", Json::object()).valor, (Json{{"impresoras", {"alfa", "Beta"}}, {"predeterminada", "Beta"}}));
}

TEST_F(Impresoras, ElTicketLlegaComoUnSoloTrabajoConLosBytesExactos) {
  Receptor receptor;
  ASSERT_TRUE(planificador->cola("ticket-58", receptor.puerto()));
  const std::string texto = "Ñandú\r\nTotal: € 10\rGracias\n\n\n";
  // The printer name has to be trimmed before the queue is looked up, and the blank title has to
  // be replaced by the default one checked below.
  auto r = llamar("imprimir_ticket_raw", {{"impresora", "  ticket-58 "}, {"texto", texto}, {"titulo", "   "}});
  ASSERT_TRUE(r.ok) << r.mensaje;
  EXPECT_TRUE(r.valor.is_null());
  auto llegado = receptor.esperar(0);
  ASSERT_TRUE(llegado) << planificador->log();
  const auto esperado = nucleo::trabajoDeTicketRaw(texto);
  EXPECT_EQ(*llegado, std::string(esperado.begin(), esperado.end()));
  const std::string inicio = "\x1b@\x1b" "a\x00\xa5" "and\xa3\r\nTotal: ? 10\r\nGracias\r\n\r\n";
  EXPECT_EQ(llegado->substr(0, inicio.size()), std::string(inicio.data(), inicio.size()));
  // The length is given explicitly because the cut command ends in a zero byte, which would
  // otherwise end the string early.
  EXPECT_EQ(llegado->substr(llegado->size() - 3), std::string("\x1dV\x00", 3));

  // The job carries the default name in the queue.
  cups_job_t* trabajos = nullptr;
  // The job may already have finished, so completed jobs are asked for as well, and the zero asks
  // for those of all users. The count is asserted before the first element is read.
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabajos, "ticket-58", 0, CUPS_WHICHJOBS_ALL);
  ASSERT_EQ(n, 1);
  EXPECT_STREQ(trabajos[0].title, "Tandara Ticket");
  cupsFreeJobs(n, trabajos);

  // An empty ticket still sends the framing, the feeds and the cut.
  ASSERT_TRUE(llamar("imprimir_ticket_raw", {{"impresora", "ticket-58"}, {"texto", ""}, {"titulo", "Corte 12"}}).ok);
  // Position 1 is the second connection, as the first ticket took position 0.
  auto vacio = receptor.esperar(1);
  ASSERT_TRUE(vacio);
  // The 20 bytes are 5 of framing, 6 line ends of 2 bytes each and 3 for the cut. The literal is
  // split before "a" because that letter is a hex digit and would extend the \x1b escape.
  EXPECT_EQ(*vacio, std::string("\x1b@\x1b" "a\x00\r\n\r\n\r\n\r\n\r\n\r\n\x1dV\x00", 20));
}

TEST_F(Impresoras, ImpresoraVaciaODesconocidaFallaSinMandarNada) {
  Receptor receptor;
  // A working queue exists, so a fallback to some other printer would be seen by the receiver.
  ASSERT_TRUE(planificador->cola("caja", receptor.puerto()));
  const std::pair<const char*, const char*> casos[] = {
      {"   ", "Selecciona una impresora válida."},
      {"", "Selecciona una impresora válida."},
      {" no-existe ", "No se pudo abrir la impresora 'no-existe'."},
  };
  for (auto [impresora, mensaje] : casos) {
    auto r = llamar("imprimir_ticket_raw", {{"impresora", impresora}, {"texto", "hola"}, {"titulo", "x"}});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, mensaje);
  }
  // Nothing signals that a job was not sent, so a wrongly sent one gets 300 ms to arrive before
  // the count is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(receptor.cuantos(), 0u);
}

// A saved cash cut as the shift screen prints it: one job, titled as the screen names it,
// whose bytes are the cut ticket in code page 850 with its framing, feeds and cut.
TEST_F(Impresoras, ElTicketDelCorteLlegaUnaVezConSusBytes) {
  Receptor receptor;
  ASSERT_TRUE(planificador->cola("caja-80", receptor.puerto()));
  nucleo::fijarMoneda("MXN");
  nucleo::CorteDeCaja corte;
  corte.id = 41;
  corte.usuario = "cobrador";
  corte.desde = "2026-03-02T15:00:00.000000+00:00";
  corte.cierre = "2026-03-02T23:30:00.000000+00:00";
  corte.cobradoTotal = 550;
  corte.clientesCobrados = 2;
  corte.faltas = 1;
  // The figures agree with the totals: 250 + 300 is the 550 collected, and 240 - 250 leaves the
  // difference of -10.
  corte.porForma = {{"Efectivo", 250, 240, -10}, {"Transferencia", 300, 300, 0}};
  corte.diferenciaTotal = -10;
  corte.razon = "Se dio cambio de más";
  corte.movimientos = {{"Efectivo", "José Núñez", 300, "Pago"}, {"Transferencia", "Ana", 300, "Pago"}, {"", "Rosa", 0, "Falta"}};
  const std::string texto = nucleo::ticketCorte(corte, "Préstamos Peña", "80");
  // Makes sure the ticket has real content, since the byte comparison below would also hold for an
  // empty text.
  ASSERT_NE(texto.find("CORTE DE CAJA"), std::string::npos);
  auto r = llamar("imprimir_ticket_raw", {{"impresora", "caja-80"}, {"texto", texto}, {"titulo", "Corte de caja"}});
  ASSERT_TRUE(r.ok) << r.mensaje;
  auto llegado = receptor.esperar(0);
  ASSERT_TRUE(llegado) << planificador->log();
  const auto esperado = nucleo::trabajoDeTicketRaw(texto);
  EXPECT_EQ(*llegado, std::string(esperado.begin(), esperado.end()));
  EXPECT_NE(llegado->find("Pr\x82stamos Pe\xa4" "a"), std::string::npos);  // é and ñ in code page 850
  // A duplicate would arrive after the first job, so the count is taken only after a short wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(receptor.cuantos(), 1u);
  cups_job_t* trabajos = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabajos, "caja-80", 0, CUPS_WHICHJOBS_ALL);
  ASSERT_EQ(n, 1);
  EXPECT_STREQ(trabajos[0].title, "Corte de caja");
  cupsFreeJobs(n, trabajos);
}

}  // namespace
