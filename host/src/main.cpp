// tandara: the desktop program. With --comando it runs one host command and exits.
#include "arranque.hpp"
#include "identidad.hpp"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--comando") == 0) {
    if (argc < 3 || argc > 4) {
      std::cerr << "uso: tandara --comando NOMBRE ['{\"argumento\": valor}']\n";
      return 2;
    }
    return tandara::ejecutarComandoSuelto(argv[2], argc == 4 ? argv[3] : "{}", std::cout, std::cerr);
  }
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << tandara::NOMBRE_PRODUCTO << " " << tandara::VERSION << "\n";
    return 0;
  }
  return tandara::ejecutarPrograma();
}
