// tandara.exe: the embedded service on a fixed loopback port with its data under
// %LOCALAPPDATA%, the interface in the user's default browser, and a small window that keeps
// the program alive until it is closed. A second start asks the running one to open the
// browser again and ends.
//   tandara.exe [--puerto N] [--datos CARPETA] [--interfaz CARPETA] [--sin-navegador] [--sin-ventana]
// --sin-ventana waits for Ctrl+C (or the console closing) instead of a window; --sin-navegador
// prints the address to open instead of opening it. Both are for tests and support.
#include "anfitrion.hpp"
#include "comun/plataforma.hpp"
#include "demo/semilla.hpp"
#include "identidad.hpp"
#include "plataforma/windows/plataforma_windows.hpp"
#include "servicio.hpp"

#include <windows.h>
#include <shellapi.h>

#include <iostream>
#include <thread>

namespace {

using tandara::windows::ancho;

constexpr int PUERTO_POR_OMISION = 47615;
constexpr int BOTON_ABRIR = 1;

std::string direccionDeEntrada;
bool conNavegador = true;

// Without the browser the user (or a test) opens the address, which carries this start's secret.
void abrirNavegador() {
  if (conNavegador)
    ShellExecuteW(nullptr, L"open", ancho(direccionDeEntrada).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  else
    std::cout << "tandara: abre " << direccionDeEntrada << std::endl;
}

LRESULT CALLBACK alMensaje(HWND ventana, UINT mensaje, WPARAM w, LPARAM l) {
  switch (mensaje) {
    case WM_CREATE: {
      HFONT letra = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
      HWND texto = CreateWindowW(L"STATIC", L"Tandara Morvik está abierto en tu navegador.\nCierra esta ventana para terminar.",
                                 WS_CHILD | WS_VISIBLE, 16, 16, 360, 40, ventana, nullptr, nullptr, nullptr);
      HWND boton = CreateWindowW(L"BUTTON", L"Abrir en el navegador", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 16, 64,
                                 180, 30, ventana, reinterpret_cast<HMENU>(BOTON_ABRIR), nullptr, nullptr);
      SendMessageW(texto, WM_SETFONT, reinterpret_cast<WPARAM>(letra), TRUE);
      SendMessageW(boton, WM_SETFONT, reinterpret_cast<WPARAM>(letra), TRUE);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(w) == BOTON_ABRIR) abrirNavegador();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(ventana, mensaje, w, l);
}

void mostrarVentana() {
  WNDCLASSW clase{};
  clase.lpfnWndProc = alMensaje;
  clase.hInstance = GetModuleHandleW(nullptr);
  clase.lpszClassName = L"TandaraMorvik";
  clase.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  clase.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  clase.hIcon = LoadIconW(clase.hInstance, L"ICONO");
  RegisterClassW(&clase);
  HWND v = CreateWindowW(clase.lpszClassName, L"Tandara Morvik", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                         CW_USEDEFAULT, CW_USEDEFAULT, 410, 150, nullptr, nullptr, clase.hInstance, nullptr);
  ShowWindow(v, SW_SHOWNORMAL);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

void fallar(const std::string& mensaje, bool conVentana) {
  std::cerr << "tandara: " << mensaje << std::endl;
  if (conVentana) MessageBoxW(nullptr, ancho(mensaje).c_str(), L"Tandara Morvik", MB_ICONERROR | MB_OK);
}

std::filesystem::path carpetaDelPrograma() {
  std::wstring ruta(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, ruta.data(), static_cast<DWORD>(ruta.size()));
    if (n < ruta.size()) {
      ruta.resize(n);
      break;
    }
    ruta.resize(ruta.size() * 2);
  }
  return std::filesystem::path(ruta).parent_path();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  nube::plataforma::prepararAvisoDeFin();
  int puerto = PUERTO_POR_OMISION;
  std::filesystem::path datos, interfaz = carpetaDelPrograma() / "interfaz";
  bool navegador = true, ventana = true;
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    auto siguiente = [&]() -> std::wstring { return i + 1 < argc ? argv[++i] : L""; };
    if (a == L"--puerto") puerto = std::stoi(siguiente());
    else if (a == L"--datos") datos = siguiente();
    else if (a == L"--interfaz") interfaz = siguiente();
    else if (a == L"--sin-navegador") navegador = false;
    else if (a == L"--sin-ventana") ventana = false;
    else {
      fallar("opción desconocida: " + tandara::windows::estrecho(a), false);
      return 2;
    }
  }

  // One program per user and port: a second start only wakes the first.
  const std::wstring nombre = ancho(std::string(tandara::ID_APLICACION) + "-" + std::to_string(puerto));
  HANDLE unico = CreateMutexW(nullptr, TRUE, (L"Local\\" + nombre).c_str());
  HANDLE abrir = CreateEventW(nullptr, FALSE, FALSE, (L"Local\\" + nombre + L".abrir").c_str());
  if (GetLastError() == ERROR_ALREADY_EXISTS || (unico && WaitForSingleObject(unico, 0) == WAIT_TIMEOUT)) {
    if (abrir) SetEvent(abrir);
    std::cout << "tandara: ya está abierto; se le pidió abrir el navegador" << std::endl;
    return 0;
  }

  tandara::windows::PlataformaWindows sistema;
  try {
    if (datos.empty()) {
      // The program's own folder is the user's alone; a folder given by hand is left as it is.
      datos = sistema.carpetaDeDatosDelPrograma() / "nube";
      std::filesystem::create_directories(datos);
      nube::plataforma::soloDelDueno(datos.parent_path());
    }
    nube::Servicio servicio(nube::cargarAjustes(datos, {{"direccion", "127.0.0.1"}, {"puerto", std::to_string(puerto)},
                                                        {"demo", "1"}, {"url_publica", ""}, {"hilos", "8"}}));
    servicio.enlazar();
    tandara::windows::Anfitrion anfitrion;
    anfitrion.puerto = puerto;
    anfitrion.llave = tandara::windows::llaveNueva();
    anfitrion.plataforma = &sistema;
    tandara::windows::instalarAnfitrion(servicio, anfitrion);
    servicio.servirInterfaz(interfaz, std::string("<script src=\"") + tandara::windows::RUTA_PUENTE + "\"></script>");
    nube::imprimirAccesosDemo(servicio, servicio.sembrarDemo());
    std::thread atiende([&] { servicio.atender(); });
    while (!servicio.atendiendo()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::cout << "tandara escuchando en http://127.0.0.1:" << puerto << std::endl;

    direccionDeEntrada = tandara::windows::direccionDeEntrada(anfitrion);
    conNavegador = navegador;
    abrirNavegador();
    std::atomic<bool> terminado{false};
    std::thread despertador([&] {
      while (!terminado)
        if (WaitForSingleObject(abrir, 200) == WAIT_OBJECT_0) abrirNavegador();
    });

    if (ventana) {
      mostrarVentana();
    } else {
      while (!nube::plataforma::esperarAvisoDeFin(std::chrono::milliseconds(200))) {
      }
    }
    terminado = true;
    despertador.join();
    servicio.detener();
    atiende.join();
    nube::plataforma::finTerminado();
  } catch (const std::exception& e) {
    fallar(std::string("no se pudo iniciar: ") + e.what(), ventana);
    return 1;
  }
  return 0;
}
