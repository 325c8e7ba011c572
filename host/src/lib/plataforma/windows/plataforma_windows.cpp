/*
 * Carries out the platform's calls with the Win32 API. Text is UTF-8 towards the rest of the
 * program and UTF-16 towards the system, with ancho and estrecho converting at the border. Failed
 * system calls mostly become a FallaDelSistema whose text comes from mensajeDelSistema. Printing
 * goes through a Spooler object that the platform object owns; its handle must be opened first,
 * then carry a job and a page, and be closed on every path.
 */
#include "plataforma/windows/plataforma_windows.hpp"

#include "errores.hpp"
#include "identidad.hpp"

#include <windows.h>
#include <io.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <sstream>
#include <thread>

namespace tandara {

std::unique_ptr<Plataforma> plataformaDelSistema() { return std::make_unique<windows::PlataformaWindows>(); }

bool esLetraODigito(char32_t c) {
  // UTF-16 for the code point, then the system's character class of its first unit.
  wchar_t u[2];
  int n = 1;
  if (c >= 0x10000) {
    // A code point above 0xFFFF is split into a surrogate pair: 0x1D400 less 0x10000 is 0xD400,
    // which gives 0xD835 and 0xDC00.
    u[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    u[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    n = 2;
  } else {
    u[0] = static_cast<wchar_t>(c);
  }
  WORD tipo[2] = {};
  if (!GetStringTypeW(CT_CTYPE1, u, n, tipo)) return false;
  return (tipo[0] & (C1_ALPHA | C1_DIGIT)) != 0;
}

std::FILE* abrirFlujo(const std::filesystem::path& ruta, const char* modo) {
  // The mode is plain ASCII such as "wb", so widening it character by character is enough; the
  // path is already wide and keeps every script.
  std::wstring m(modo, modo + std::strlen(modo));
  return _wfopen(ruta.c_str(), m.c_str());
}

// The order matters: fflush moves the C buffer to the system, and only then can _commit push it to
// the disk. A failed flush skips the commit and gives false.
bool llevarADisco(std::FILE* f) { return std::fflush(f) == 0 && _commit(_fileno(f)) == 0; }

// The task and its error travel in a local struct whose address goes to the thread. It stays valid
// because this function does not return before the thread has ended.
void ejecutarEnHiloConPila(const std::function<void()>& tarea, std::size_t bytesDePila) {
  struct Encargo {
    const std::function<void()>* tarea;
    std::exception_ptr error;
  } encargo{&tarea, nullptr};
  auto cuerpo = [](LPVOID p) -> DWORD {
    auto* e = static_cast<Encargo*>(p);
    try {
      (*e->tarea)();
    } catch (...) {
      // An exception must not leave the thread's entry function, so it is stored here and thrown
      // again in the caller after the wait.
      e->error = std::current_exception();
    }
    return 0;
  };
  // The flag makes bytesDePila the reserved stack size; without it the number would be the amount
  // committed at the start.
  HANDLE hilo = CreateThread(nullptr, bytesDePila, cuerpo, &encargo, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!hilo) throw FallaDelSistema("no se pudo crear el hilo (" + std::to_string(GetLastError()) + ")");
  WaitForSingleObject(hilo, INFINITE);
  CloseHandle(hilo);
  if (encargo.error) std::rethrow_exception(encargo.error);
}

namespace windows {
namespace fs = std::filesystem;

// The first call measures and the second converts. Lengths are passed explicitly, so no terminator
// is counted: "ñ" is two bytes in and one unit out. Empty text returns early because the system
// call rejects a length of zero.
std::wstring ancho(const std::string& utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string estrecho(const std::wstring& texto) {
  if (texto.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), s.data(), n, nullptr, nullptr);
  return s;
}

namespace {

// Trailing line breaks, spaces and dots are cut so the text fits inside another sentence. A code
// the system has no text for, say 99999, gives "error 99999".
std::string mensajeDelSistema(DWORD codigo) {
  wchar_t* texto = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 codigo, 0, reinterpret_cast<LPWSTR>(&texto), 0, nullptr);
  std::wstring w = texto ? texto : L"";
  if (texto) LocalFree(texto);
  while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ' || w.back() == L'.')) w.pop_back();
  return w.empty() ? "error " + std::to_string(codigo) : estrecho(w);
}

// Runs a program without a console window and returns what it wrote on its standard output.
std::string salidaDe(std::wstring linea) {
  SECURITY_ATTRIBUTES heredable{sizeof heredable, nullptr, TRUE};
  HANDLE leer = nullptr, escribir = nullptr;
  if (!CreatePipe(&leer, &escribir, &heredable, 0)) throw FallaDelSistema(mensajeDelSistema(GetLastError()));
  // The child needs the write end only, so the read end is taken out of what it inherits.
  SetHandleInformation(leer, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  inicio.dwFlags = STARTF_USESTDHANDLES;
  inicio.hStdOutput = escribir;
  inicio.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  inicio.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION proceso{};
  // CreateProcessW may write into the command line, which is why linea is taken by value and
  // passed as a mutable buffer.
  if (!CreateProcessW(nullptr, linea.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &inicio,
                      &proceso)) {
    // Read before the handles are closed, as CloseHandle may replace the last error.
    DWORD e = GetLastError();
    CloseHandle(leer);
    CloseHandle(escribir);
    throw FallaDelSistema(mensajeDelSistema(e));
  }
  // The parent's copy of the write end must go before reading: while it is open, ReadFile would
  // never report the end of the output.
  CloseHandle(escribir);
  std::string salida;
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(leer, buf, sizeof buf, &n, nullptr) && n > 0) salida.append(buf, n);
  CloseHandle(leer);
  // The wait comes after the pipe is drained; the other way round, a child with more output than
  // the pipe holds would block forever.
  WaitForSingleObject(proceso.hProcess, INFINITE);
  CloseHandle(proceso.hProcess);
  CloseHandle(proceso.hThread);
  return salida;
}

void iniciarSinEsperar(std::wstring linea) {
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION proceso{};
  if (!CreateProcessW(nullptr, linea.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio, &proceso))
    throw FallaDelSistema(mensajeDelSistema(GetLastError()));
  // Closing these handles does not end the program; it only gives up the means to wait for it.
  CloseHandle(proceso.hProcess);
  CloseHandle(proceso.hThread);
}

// The system allocates the path, and it is freed on both ways out, after being copied into the
// result.
fs::path carpetaConocida(REFKNOWNFOLDERID id) {
  PWSTR ruta = nullptr;
  HRESULT r = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &ruta);
  if (FAILED(r)) {
    if (ruta) CoTaskMemFree(ruta);
    throw FallaDelSistema(mensajeDelSistema(static_cast<DWORD>(r)));
  }
  fs::path p(ruta);
  CoTaskMemFree(ruta);
  return p;
}

// The shell's default handler; ShellExecute never goes through a command interpreter.
void abrirConElSistema(const std::wstring& que, const wchar_t* verbo = L"open") {
  auto r = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, verbo, que.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success with a value above 32; the value is not a real handle and needs
  // no closing.
  if (r <= 32) throw FallaDelSistema(mensajeDelSistema(GetLastError()));
}

class SpoolerDeWindows final : public Spooler {
 public:
  ListaDeImpresoras listar() override {
    ListaDeImpresoras lista;
    DWORD bytes = 0, cuantas = 0;
    const DWORD donde = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    // Called without a buffer just to learn the size needed. When there are no printers bytes
    // stays 0, and the list is left empty.
    EnumPrintersW(donde, nullptr, 4, nullptr, 0, &bytes, &cuantas);
    std::vector<BYTE> buffer(bytes);
    if (bytes && EnumPrintersW(donde, nullptr, 4, buffer.data(), bytes, &bytes, &cuantas)) {
      auto* info = reinterpret_cast<PRINTER_INFO_4W*>(buffer.data());
      for (DWORD i = 0; i < cuantas; ++i)
        if (info[i].pPrinterName && *info[i].pPrinterName) lista.impresoras.push_back(estrecho(info[i].pPrinterName));
    }
    // Sorts without regard to case, so "brother" comes before "HP", and independently of the
    // user's language.
    std::sort(lista.impresoras.begin(), lista.impresoras.end(), [](const std::string& a, const std::string& b) {
      return CompareStringOrdinal(ancho(a).c_str(), -1, ancho(b).c_str(), -1, TRUE) == CSTR_LESS_THAN;
    });
    DWORD largo = 0;
    // Gives the size including the terminator, which the resize below cuts off. With no default
    // printer it stays 0 and predeterminada remains "".
    GetDefaultPrinterW(nullptr, &largo);
    if (largo) {
      std::wstring nombre(largo, L'\0');
      if (GetDefaultPrinterW(nombre.data(), &largo)) {
        nombre.resize(wcslen(nombre.c_str()));
        lista.predeterminada = estrecho(nombre);
      }
    }
    return lista;
  }
  void* abrir(const std::wstring& impresora) override {
    HANDLE h = nullptr;
    std::wstring nombre = impresora;
    return OpenPrinterW(nombre.data(), &h, nullptr) ? h : nullptr;
  }
  bool iniciarTrabajo(void* h, const std::wstring& nombre) override {
    // "RAW" makes the spooler pass the bytes on without rendering them. The strings are copied
    // because the structure wants mutable pointers.
    std::wstring doc = nombre, tipo = L"RAW";
    DOC_INFO_1W info{doc.data(), nullptr, tipo.data()};
    return StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&info)) != 0;
  }
  bool iniciarPagina(void* h) override { return StartPagePrinter(h) != 0; }
  // Returns the count of bytes the spooler took, or -1 when the call failed; imprimirRaw treats
  // anything below 1 as a failure.
  long escribir(void* h, const std::vector<std::uint8_t>& bytes) override {
    DWORD escritos = 0;
    std::vector<std::uint8_t> copia = bytes;
    if (!WritePrinter(h, copia.data(), static_cast<DWORD>(copia.size()), &escritos)) return -1;
    return static_cast<long>(escritos);
  }
  void terminarPagina(void* h) override { EndPagePrinter(h); }
  void terminarTrabajo(void* h) override { EndDocPrinter(h); }
  void cerrar(void* h) override { ClosePrinter(h); }
};

}  // namespace

std::unique_ptr<Spooler> spoolerDelSistema() { return std::make_unique<SpoolerDeWindows>(); }

PlataformaWindows::PlataformaWindows(std::unique_ptr<Spooler> spooler) : spooler_(std::move(spooler)) {}

// Looks through the output for the line "MachineGuid REG_SZ value" and returns its last word.
// Without such a line, as when the query fails, the result is "".
std::string PlataformaWindows::idDeMaquina() {
  // reg.exe reads the 64-bit view, where MachineGuid lives, whatever this process is.
  const std::string salida =
      salidaDe(L"reg query \"HKLM\\SOFTWARE\\Microsoft\\Cryptography\" /v MachineGuid /reg:64");
  std::size_t i = 0;
  while (i < salida.size()) {
    auto fin = salida.find('\n', i);
    std::string linea = salida.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
    i = fin == std::string::npos ? salida.size() : fin + 1;
    // The output ends its lines with CR LF; the split at LF leaves the CR behind.
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    if (linea.find("MachineGuid") == std::string::npos) continue;
    std::istringstream palabras(linea);
    std::string palabra, ultima;
    while (palabras >> palabra) ultima = palabra;
    return ultima;
  }
  return "";
}

std::string PlataformaWindows::nombreDelEquipo() {
  // This size counts the terminator, while the second call returns the length without it: "PC1"
  // gives 4 and then 3, so the resize drops the extra character.
  DWORD largo = GetEnvironmentVariableW(L"COMPUTERNAME", nullptr, 0);
  if (!largo) return "";
  std::wstring nombre(largo, L'\0');
  nombre.resize(GetEnvironmentVariableW(L"COMPUTERNAME", nombre.data(), largo));
  return estrecho(nombre);
}

fs::path PlataformaWindows::carpetaDescargas() {
  try {
    return carpetaConocida(FOLDERID_Downloads);
  } catch (const FallaDelSistema&) {
    return carpetaConocida(FOLDERID_Desktop);
  }
}

fs::path PlataformaWindows::carpetaDocumentos() { return carpetaConocida(FOLDERID_Documents); }

bool PlataformaWindows::abrirArchivo(const fs::path& ruta) {
  try {
    abrirConElSistema(ruta.wstring());
    return true;
  } catch (const FallaDelSistema&) {
    return false;
  }
}

void PlataformaWindows::mostrarEnCarpeta(const fs::path& ruta) {
  // The quotes keep a path with spaces in one piece; a Windows file name cannot contain a quote
  // itself.
  iniciarSinEsperar(L"explorer.exe /select,\"" + ruta.wstring() + L"\"");
}

void PlataformaWindows::abrirCarpeta(const fs::path& ruta) { iniciarSinEsperar(L"explorer.exe \"" + ruta.wstring() + L"\""); }

void PlataformaWindows::abrirDireccion(const std::string& direccion) { abrirConElSistema(ancho(direccion)); }

fs::path PlataformaWindows::carpetaDeDatosDelPrograma() { return carpetaConocida(FOLDERID_LocalAppData) / ID_APLICACION; }

fs::path PlataformaWindows::carpetaDeCacheDelPrograma() { return carpetaDeDatosDelPrograma() / "cache"; }

ListaDeImpresoras PlataformaWindows::listarImpresoras() { return spooler_->listar(); }

// Each failure undoes just the steps that had succeeded, in reverse order, and names the step in
// the exception.
void PlataformaWindows::imprimirRaw(const std::string& impresora, const std::string& trabajo,
                                    const std::vector<std::uint8_t>& bytes) {
  void* h = spooler_->abrir(ancho(impresora));
  if (!h) throw FallaDeImpresion{PasoDeImpresion::abrir};
  if (!spooler_->iniciarTrabajo(h, ancho(trabajo))) {
    spooler_->cerrar(h);
    throw FallaDeImpresion{PasoDeImpresion::iniciarTrabajo};
  }
  if (!spooler_->iniciarPagina(h)) {
    spooler_->terminarTrabajo(h);
    spooler_->cerrar(h);
    throw FallaDeImpresion{PasoDeImpresion::iniciarPagina};
  }
  // The result is kept until page, job and handle are closed, so a failed write releases them too.
  // An empty job also ends as a failure in enviar.
  const long escritos = spooler_->escribir(h, bytes);
  spooler_->terminarPagina(h);
  spooler_->terminarTrabajo(h);
  spooler_->cerrar(h);
  if (escritos < 1) throw FallaDeImpresion{PasoDeImpresion::enviar};
}

}  // namespace windows
}  // namespace tandara
