// The service's system calls on Linux (epoll, eventfd, signals, chmod).
#include "comun/plataforma.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace nube::plataforma {

std::string rutaUtf8(const std::filesystem::path& ruta) { return ruta.string(); }

void soloDelDueno(const std::filesystem::path& ruta) {
  // The error_code keeps is_directory from throwing: a path that cannot be examined counts as a
  // file and gets 0600.
  std::error_code e;
  ::chmod(ruta.c_str(), std::filesystem::is_directory(ruta, e) ? 0700 : 0600);
}

bool soloElDuenoPuedeLeer(const std::filesystem::path& ruta) {
  using std::filesystem::perms;
  std::error_code e;
  // 0640 fails while 0600 and 0700 pass; a path whose status cannot be read answers false.
  auto p = std::filesystem::status(ruta, e).permissions();
  return !e && (p & (perms::group_all | perms::others_all)) == perms::none;
}

bool bajoWine() { return false; }

namespace {
// Blocking and waiting must use the same set: an unblocked SIGTERM would end the process before
// sigtimedwait saw it.
sigset_t senalesDeFin() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  return s;
}
}  // namespace

// Blocked before any thread exists, so every thread inherits the mask and the signal waits
// for sigtimedwait: stopping the service is not safe inside a handler.
void prepararAvisoDeFin() {
  sigset_t s = senalesDeFin();
  pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

bool esperarAvisoDeFin(std::chrono::milliseconds espera) {
  sigset_t s = senalesDeFin();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(espera).count();
  // timespec wants whole seconds and a remainder: 1500 ms becomes 1 s and 500'000'000 ns.
  const timespec paso{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  // A signal's number is positive, and taking it consumes that pending signal. A timeout or an
  // interruption gives -1, so false does not prove that the whole wait passed.
  return sigtimedwait(&s, nullptr, &paso) > 0;
}

void finTerminado() {}

void iniciarRed() {}

void admitirConexiones(std::size_t cuantas) {
  // Room for every connection allowed plus the files the service itself opens.
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) == 0) {
    rlim_t quiero = static_cast<rlim_t>(cuantas) + 512;
    if (lim.rlim_cur < quiero) {
      // The soft limit is only raised, and no further than the hard one: 1000 connections ask for
      // 1512, but a hard limit of 1024 gives 1024.
      lim.rlim_cur = std::min(quiero, lim.rlim_max);
      ::setrlimit(RLIMIT_NOFILE, &lim);
    }
  }
}

// Tries the resolved addresses in order until one both binds and listens. The caller owns the
// socket returned; puertoReal is written only on success.
Zocalo escuchar(const std::string& direccion, int puerto, int& puertoReal) {
  addrinfo pista{}, *lista = nullptr;
  pista.ai_family = AF_UNSPEC;
  pista.ai_socktype = SOCK_STREAM;
  pista.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  if (::getaddrinfo(direccion.c_str(), std::to_string(puerto).c_str(), &pista, &lista) != 0) return -1;
  int fd = -1;
  for (auto* a = lista; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // Lets a restarted service bind its port while connections of the previous run linger in
    // TIME_WAIT.
    int si = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 1024) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(lista);
  if (fd < 0) return -1;
  // With puerto 0 the kernel picks the port at bind, so the real one has to be read back from the
  // socket.
  sockaddr_storage dir{};
  socklen_t largo = sizeof dir;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo);
  puertoReal = dir.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&dir)->sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in*>(&dir)->sin_port);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  return fd;
}

Zocalo aceptar(Zocalo escucha, std::string& ip, int& puerto) {
  sockaddr_storage dir{};
  socklen_t largo = sizeof dir;
  // Linux does not pass the listener's O_NONBLOCK on to the accepted socket, so it is asked for
  // here.
  int fd = ::accept4(escucha, reinterpret_cast<sockaddr*>(&dir), &largo, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return -1;  // EAGAIN, or a resource limit: the listener tries again next round
  int si = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &si, sizeof si);  // else each answer waits for the peer's ACK
  char texto[INET6_ADDRSTRLEN] = "";
  puerto = 0;
  if (dir.ss_family == AF_INET) {
    auto* d = reinterpret_cast<sockaddr_in*>(&dir);
    ::inet_ntop(AF_INET, &d->sin_addr, texto, sizeof texto);
    puerto = ntohs(d->sin_port);
  } else if (dir.ss_family == AF_INET6) {
    // On a dual-stack listener an IPv4 client arrives here too, and its text is the IPv4-mapped
    // form.
    auto* d = reinterpret_cast<sockaddr_in6*>(&dir);
    ::inet_ntop(AF_INET6, &d->sin6_addr, texto, sizeof texto);
    puerto = ntohs(d->sin6_port);
  }
  ip = texto;
  return fd;
}

// largo must be above 0: recv into an empty buffer also returns 0, which reads as the peer's
// close.
long recibir(Zocalo z, char* datos, std::size_t largo) {
  while (true) {
    ssize_t n = ::recv(z, datos, largo, 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? ESPERAR : FALLO;
  }
}

// May take fewer bytes than largo; the caller keeps the rest and sends it later.
long enviar(Zocalo z, const char* datos, std::size_t largo) {
  while (true) {
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the
    // process; this way it is FALLO.
    ssize_t n = ::send(z, datos, largo, MSG_NOSIGNAL);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? ESPERAR : FALLO;
  }
}

Zocalo conectarLocal(int puerto, int segundosDeEspera) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(static_cast<uint16_t>(puerto));
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) {
    ::close(fd);
    return -1;
  }
  // An expired read fails with EAGAIN, which recibir turns into ESPERAR. Zero seconds means no
  // limit.
  timeval espera{segundosDeEspera, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
  return fd;
}

// The peer reads the end of the data while this side can still receive; the descriptor stays open
// until cerrar.
void cerrarEscritura(Zocalo z) { ::shutdown(z, SHUT_WR); }
void cerrar(Zocalo z) { ::close(z); }

struct Sondeo::Estado {
  int epoll = -1, aviso = -1;
};

namespace {
// With neither interest the mask is 0, yet epoll still reports errors and hang-ups, so such a
// socket can appear with fallo.
std::uint32_t mascara(bool leer, bool escribir) { return (leer ? EPOLLIN : 0u) | (escribir ? EPOLLOUT : 0u); }
}  // namespace

// The eventfd is watched like one more socket, and esperar tells it apart by its descriptor.
Sondeo::Sondeo() : e_(std::make_unique<Estado>()) {
  e_->epoll = ::epoll_create1(EPOLL_CLOEXEC);
  e_->aviso = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = e_->aviso;
  ::epoll_ctl(e_->epoll, EPOLL_CTL_ADD, e_->aviso, &ev);
}

Sondeo::~Sondeo() {
  ::close(e_->epoll);
  ::close(e_->aviso);
}

// Comes before cambiar: epoll refuses to add a socket twice or to modify one it does not know.
void Sondeo::agregar(Zocalo z, bool leer, bool escribir) {
  epoll_event ev{};
  ev.events = mascara(leer, escribir);
  ev.data.fd = z;
  ::epoll_ctl(e_->epoll, EPOLL_CTL_ADD, z, &ev);
}

void Sondeo::cambiar(Zocalo z, bool leer, bool escribir) {
  epoll_event ev{};
  ev.events = mascara(leer, escribir);
  ev.data.fd = z;
  ::epoll_ctl(e_->epoll, EPOLL_CTL_MOD, z, &ev);
}

// Call it before cerrar: afterwards the number may already belong to a new connection.
void Sondeo::quitar(Zocalo z) { ::epoll_ctl(e_->epoll, EPOLL_CTL_DEL, z, nullptr); }

bool Sondeo::esperar(int milisegundos, std::vector<Evento>& listos, bool& despertado) {
  listos.clear();
  despertado = false;
  epoll_event ev[256];
  // At most 256 events come per call. The watch is level-triggered, so sockets left over are
  // reported by the next wait.
  int n = ::epoll_wait(e_->epoll, ev, 256, milisegundos);
  // A wait cut short by a signal counts as a round with nothing ready.
  if (n < 0) return errno == EINTR;
  for (int i = 0; i < n; ++i) {
    if (ev[i].data.fd == e_->aviso) {
      std::uint64_t cuenta;
      // One read returns the counter and resets it to 0, and the next fails with EAGAIN. Left
      // unread, it would end each later wait at once.
      while (::read(e_->aviso, &cuenta, sizeof cuenta) > 0) {
      }
      despertado = true;
      continue;
    }
    listos.push_back({ev[i].data.fd, (ev[i].events & EPOLLIN) != 0, (ev[i].events & EPOLLOUT) != 0,
                      (ev[i].events & (EPOLLERR | EPOLLHUP)) != 0});
  }
  return true;
}

void Sondeo::despertar() {
  std::uint64_t uno = 1;
  // Adds to the counter, so several calls before a wait merge into one wake-up.
  [[maybe_unused]] auto n = ::write(e_->aviso, &uno, sizeof uno);
}

CandadoDeArchivo::CandadoDeArchivo(const std::filesystem::path& archivo) {
  const int fd = ::open(archivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;  // best effort, like a folder that cannot hold the lock file
  // The lock belongs to this open of the file, so two objects within one process exclude each
  // other too.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  manija_ = fd;
}

CandadoDeArchivo::~CandadoDeArchivo() {
  if (manija_ >= 0) ::close(static_cast<int>(manija_));  // closing releases the lock
}

}  // namespace nube::plataforma
