// The service's system calls on Windows (Winsock with WSAPoll, console control events,
// owner-only ACLs, UTF-8 paths).
#include "comun/plataforma.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>
// winsock2 first: windows.h would otherwise bring the old winsock.h.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

namespace nube::plataforma {

std::string rutaUtf8(const std::filesystem::path& ruta) {
  // string() would convert to the process's code page, which may lack some of the characters.
  auto u8 = ruta.u8string();
  return std::string(u8.begin(), u8.end());
}

namespace {

// The SID of the user this process runs as, in a buffer that lives with the caller.
bool sidDelUsuario(std::vector<unsigned char>& buffer, PSID& sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD largo = 0;
  // Called without a buffer it only reports the size needed; the second call fills the buffer.
  GetTokenInformation(token, TokenUser, nullptr, 0, &largo);
  buffer.resize(largo);
  bool bien = largo && GetTokenInformation(token, TokenUser, buffer.data(), largo, &largo);
  CloseHandle(token);
  if (!bien) return false;
  // The SID points into buffer, so it is valid only while the caller keeps that vector alive and
  // unresized.
  sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  return true;
}

}  // namespace

void soloDelDueno(const std::filesystem::path& ruta) {
  std::vector<unsigned char> buffer;
  PSID sid = nullptr;
  // When a step fails the function returns quietly and the path keeps the permissions it had.
  if (!sidDelUsuario(buffer, sid)) return;
  std::error_code e;
  const bool carpeta = std::filesystem::is_directory(ruta, e);
  EXPLICIT_ACCESS_W acceso{};
  acceso.grfAccessPermissions = GENERIC_ALL;
  acceso.grfAccessMode = SET_ACCESS;
  // In a folder the entry passes on to the files and subfolders created inside; a file has nothing
  // to pass on.
  acceso.grfInheritance = carpeta ? SUB_CONTAINERS_AND_OBJECTS_INHERIT : NO_INHERITANCE;
  acceso.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  acceso.Trustee.TrusteeType = TRUSTEE_IS_USER;
  acceso.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid);
  PACL lista = nullptr;
  // No earlier list is given to merge with, so the new one holds this single entry, and whoever is
  // not listed gets no access.
  if (SetEntriesInAclW(1, &acceso, nullptr, &lista) != ERROR_SUCCESS) return;
  // Protected: nothing inherited from the parent folder (Users, Everyone) stays.
  std::wstring nombre = ruta.wstring();
  SetNamedSecurityInfoW(nombre.data(), SE_FILE_OBJECT,
                        DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, lista,
                        nullptr);
  LocalFree(lista);
}

bool soloElDuenoPuedeLeer(const std::filesystem::path& ruta) {
  std::vector<unsigned char> buffer;
  PSID yo = nullptr;
  // Without knowing the current user the question cannot be answered, so the answer is no.
  if (!sidDelUsuario(buffer, yo)) return false;
  PACL lista = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::wstring nombre = ruta.wstring();
  // lista points inside descriptor: only descriptor is freed, and only after the loop has read the
  // entries.
  if (GetNamedSecurityInfoW(nombre.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &lista,
                            nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  // No list at all lets everyone in; an unprotected one takes in what the folder grants.
  bool solo = lista != nullptr && (control & SE_DACL_PROTECTED);
  // One plain allow entry for another SID, such as a group, makes the answer false and ends the
  // loop. Deny entries are passed over because they only take access away; an empty list admits
  // nobody and passes.
  for (DWORD i = 0; solo && i < lista->AceCount; ++i) {
    void* entrada = nullptr;
    if (!GetAce(lista, i, &entrada)) solo = false;
    else if (static_cast<ACE_HEADER*>(entrada)->AceType == ACCESS_ALLOWED_ACE_TYPE)
      solo = EqualSid(&static_cast<ACCESS_ALLOWED_ACE*>(entrada)->SidStart, yo);
  }
  LocalFree(descriptor);
  return solo;
}

bool bajoWine() {
  // ntdll is loaded in every Windows process, so its handle needs neither loading nor release.
  // Wine exports this function and Windows does not.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// --- The request to end ---------------------------------------------------------------

namespace {
// Guards both flags below. hayFin carries the request from the console handler to the service, and
// finHecho carries the answer back.
std::mutex candadoFin;
std::condition_variable hayFin, finHecho;
bool pedidoFin = false, terminado = false;

// Windows calls this on a thread of its own, so unlike a POSIX signal handler it may lock and
// wait.
BOOL WINAPI alEventoDeConsola(DWORD evento) {
  {
    std::lock_guard l(candadoFin);
    pedidoFin = true;
  }
  hayFin.notify_all();
  if (evento == CTRL_CLOSE_EVENT || evento == CTRL_LOGOFF_EVENT || evento == CTRL_SHUTDOWN_EVENT) {
    // Windows ends the process when this returns: give the service its orderly stop first.
    std::unique_lock l(candadoFin);
    // Returns at once if finTerminado has already run; the 4 seconds bound the wait when it never
    // does.
    finHecho.wait_for(l, std::chrono::seconds(4), [] { return terminado; });
  }
  // TRUE means handled. Otherwise the default handler would end the process on Ctrl+C before the
  // service could stop.
  return TRUE;
}
}  // namespace

void prepararAvisoDeFin() { SetConsoleCtrlHandler(alEventoDeConsola, TRUE); }

bool esperarAvisoDeFin(std::chrono::milliseconds espera) {
  std::unique_lock l(candadoFin);
  // The predicate catches a request made before the wait began and ignores spurious wake-ups.
  if (!hayFin.wait_for(l, espera, [] { return pedidoFin; })) return false;
  // Each request is answered once, as sigtimedwait does on Linux; several made before this point
  // count as one.
  pedidoFin = false;
  return true;
}

// Call it after the orderly stop is complete: a waiting console handler returns right away and
// Windows then ends the process. The flag is not reset.
void finTerminado() {
  {
    std::lock_guard l(candadoFin);
    terminado = true;
  }
  finHecho.notify_all();
}

// --- Sockets ----------------------------------------------------------------------------

void iniciarRed() {
  // escuchar, conectarLocal and Sondeo each call this first, since Winsock refuses calls before
  // WSAStartup; call_once makes the repeats harmless.
  static std::once_flag una;
  std::call_once(una, [] {
    WSADATA datos;
    WSAStartup(MAKEWORD(2, 2), &datos);
  });
}

void admitirConexiones(std::size_t) {}  // WSAPoll has no descriptor limit to raise

namespace {
// SOCKET is unsigned and as wide as a pointer, while Zocalo is an int. The cast turns -1 into
// INVALID_SOCKET.
SOCKET s(Zocalo z) { return static_cast<SOCKET>(z); }
void sinBloqueo(SOCKET z) {
  u_long si = 1;
  ioctlsocket(z, FIONBIO, &si);
}
}  // namespace

Zocalo escuchar(const std::string& direccion, int puerto, int& puertoReal) {
  iniciarRed();
  addrinfo pista{}, *lista = nullptr;
  pista.ai_family = AF_UNSPEC;
  pista.ai_socktype = SOCK_STREAM;
  pista.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  if (getaddrinfo(direccion.c_str(), std::to_string(puerto).c_str(), &pista, &lista) != 0) return -1;
  SOCKET fd = INVALID_SOCKET;
  for (auto* a = lista; a && fd == INVALID_SOCKET; a = a->ai_next) {
    // The flag keeps child processes from inheriting the socket, the part SOCK_CLOEXEC plays on
    // Linux.
    fd = WSASocketW(a->ai_family, a->ai_socktype, a->ai_protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (fd == INVALID_SOCKET) continue;
    // Exclusive: on Windows SO_REUSEADDR would let another program take the same port.
    BOOL si = TRUE;
    setsockopt(fd, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&si), sizeof si);
    if (bind(fd, a->ai_addr, static_cast<int>(a->ai_addrlen)) != 0 || listen(fd, SOMAXCONN) != 0) {
      closesocket(fd);
      fd = INVALID_SOCKET;
    }
  }
  freeaddrinfo(lista);
  if (fd == INVALID_SOCKET) return -1;
  sockaddr_storage dir{};
  // The port is read back from the socket because puerto 0 leaves the choice to the system.
  int largo = sizeof dir;
  getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo);
  puertoReal = dir.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&dir)->sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in*>(&dir)->sin_port);
  sinBloqueo(fd);
  return static_cast<Zocalo>(fd);
}

Zocalo aceptar(Zocalo escucha, std::string& ip, int& puerto) {
  sockaddr_storage dir{};
  int largo = sizeof dir;
  SOCKET fd = accept(s(escucha), reinterpret_cast<sockaddr*>(&dir), &largo);
  if (fd == INVALID_SOCKET) return -1;
  sinBloqueo(fd);
  BOOL si = TRUE;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&si), sizeof si);
  // An address of another family leaves ip empty and puerto 0.
  char texto[INET6_ADDRSTRLEN] = "";
  puerto = 0;
  if (dir.ss_family == AF_INET) {
    auto* d = reinterpret_cast<sockaddr_in*>(&dir);
    inet_ntop(AF_INET, &d->sin_addr, texto, sizeof texto);
    puerto = ntohs(d->sin_port);
  } else if (dir.ss_family == AF_INET6) {
    auto* d = reinterpret_cast<sockaddr_in6*>(&dir);
    inet_ntop(AF_INET6, &d->sin6_addr, texto, sizeof texto);
    puerto = ntohs(d->sin6_port);
  }
  ip = texto;
  return static_cast<Zocalo>(fd);
}

namespace {
long resultado(int n) {
  if (n >= 0) return n;
  // Winsock keeps its error here and not in errno; it must be read before another call replaces
  // it.
  int e = WSAGetLastError();
  // An interrupted call is not repeated here as on Linux: it answers ESPERAR and the caller
  // returns to the poller.
  return e == WSAEWOULDBLOCK || e == WSAEINTR || e == WSAEINPROGRESS ? ESPERAR : FALLO;
}
}  // namespace

long recibir(Zocalo z, char* datos, std::size_t largo) {
  // Winsock takes the length as an int. The cap keeps the cast in range: a 3 GiB buffer is offered
  // as 1 GiB, and the caller sees an ordinary short count.
  return resultado(recv(s(z), datos, static_cast<int>(std::min<std::size_t>(largo, 1 << 30)), 0));
}

long enviar(Zocalo z, const char* datos, std::size_t largo) {
  return resultado(send(s(z), datos, static_cast<int>(std::min<std::size_t>(largo, 1 << 30)), 0));
}

Zocalo conectarLocal(int puerto, int segundosDeEspera) {
  iniciarRed();
  SOCKET fd = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (fd == INVALID_SOCKET) return -1;
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(static_cast<u_short>(puerto));
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) {
    closesocket(fd);
    return -1;
  }
  // Windows takes this option as milliseconds in a DWORD, not as a timeval: 5 seconds become 5000.
  DWORD espera = static_cast<DWORD>(segundosDeEspera) * 1000;
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&espera), sizeof espera);
  return static_cast<Zocalo>(fd);
}

void cerrarEscritura(Zocalo z) { shutdown(s(z), SD_SEND); }
void cerrar(Zocalo z) { closesocket(s(z)); }

// WSAPoll over the sockets of interest, plus a UDP socket sent to itself to end a wait early.
struct Sondeo::Estado {
  // Unlike epoll, WSAPoll remembers nothing between calls, so the interest is kept here and lista
  // is rebuilt from it for each wait. As a member, lista reuses its memory.
  std::map<Zocalo, short> interes;
  SOCKET aviso = INVALID_SOCKET;
  std::vector<WSAPOLLFD> lista;
};

Sondeo::Sondeo() : e_(std::make_unique<Estado>()) {
  iniciarRed();
  // WSAPoll waits on sockets alone, so the wake-up has to be a socket too.
  e_->aviso = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int largo = sizeof dir;
  // Port 0 lets the system choose, getsockname writes the choice into dir, and connect then aims
  // the socket at itself. Being connected, it needs no address to send and takes no datagrams from
  // other senders.
  bind(e_->aviso, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
  getsockname(e_->aviso, reinterpret_cast<sockaddr*>(&dir), &largo);
  connect(e_->aviso, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
  // The draining loop in esperar relies on this: a blocking recv would hang once the queue was
  // empty.
  sinBloqueo(e_->aviso);
}

Sondeo::~Sondeo() { closesocket(e_->aviso); }

namespace {
short mascara(bool leer, bool escribir) { return static_cast<short>((leer ? POLLRDNORM : 0) | (escribir ? POLLWRNORM : 0)); }
}  // namespace

// Adding and changing are the same write to the map. No lock guards it, so these calls and esperar
// belong to one thread; only despertar may come from others.
void Sondeo::agregar(Zocalo z, bool leer, bool escribir) { e_->interes[z] = mascara(leer, escribir); }
void Sondeo::cambiar(Zocalo z, bool leer, bool escribir) { e_->interes[z] = mascara(leer, escribir); }
void Sondeo::quitar(Zocalo z) { e_->interes.erase(z); }

bool Sondeo::esperar(int milisegundos, std::vector<Evento>& listos, bool& despertado) {
  listos.clear();
  despertado = false;
  auto& l = e_->lista;
  l.clear();
  // The wake-up socket always takes position 0, which the checks after the wait depend on.
  l.push_back({e_->aviso, POLLRDNORM, 0});
  for (auto [z, ev] : e_->interes)
    if (ev) l.push_back({s(z), ev, 0});
  // A negative time waits without limit, and 0 only looks.
  int n = WSAPoll(l.data(), static_cast<ULONG>(l.size()), milisegundos);
  if (n == SOCKET_ERROR) return WSAGetLastError() == WSAEINTR;
  if (l[0].revents) {
    char basura[64];
    // Each wake-up is a one-byte datagram. All are read, or the ones left would end the next wait
    // at once.
    while (recv(e_->aviso, basura, sizeof basura, 0) > 0) {
    }
    despertado = true;
  }
  for (std::size_t i = 1; i < l.size(); ++i) {
    const short r = l[i].revents;
    if (!r) continue;
    // A peer that closed reads as the end of its data (recv 0), as on Linux.
    listos.push_back({static_cast<Zocalo>(l[i].fd), (r & (POLLRDNORM | POLLHUP)) != 0, (r & POLLWRNORM) != 0,
                      (r & (POLLERR | POLLNVAL)) != 0});
  }
  return true;
}

void Sondeo::despertar() {
  char uno = 1;
  send(e_->aviso, &uno, 1, 0);
}

CandadoDeArchivo::CandadoDeArchivo(const std::filesystem::path& archivo) {
  // Sharing for reading and writing lets other processes open the file and queue for the lock;
  // without it their open would fail.
  HANDLE h = CreateFileW(archivo.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;  // best effort, like a folder that cannot hold the lock file
  OVERLAPPED desde{};
  // Locks one byte at offset 0, which Windows allows even in an empty file. Every holder must name
  // this same range to exclude the others.
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &desde)) {
    CloseHandle(h);
    return;
  }
  manija_ = reinterpret_cast<std::intptr_t>(h);
}

CandadoDeArchivo::~CandadoDeArchivo() {
  // INVALID_HANDLE_VALUE is also -1, so this one value stands for no lock held.
  if (manija_ == -1) return;
  HANDLE h = reinterpret_cast<HANDLE>(manija_);
  OVERLAPPED desde{};
  // The range must match the one locked. Unlocking explicitly frees it now; after a mere close
  // Windows may release it later.
  UnlockFileEx(h, 0, 1, 0, &desde);
  CloseHandle(h);
}

}  // namespace nube::plataforma
