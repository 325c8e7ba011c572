#pragma once
// The identity-document photos of a client: their slots, the size a photo is scaled to before
// upload, its storage path and the data an upload saves with it.
#include "credito/registros.hpp"

#include <string>
#include <vector>

namespace nucleo {

struct RanuraFoto {
  std::string ranura;   // ine-frente, ine-reverso, aval-ine-frente, aval-ine-reverso
  std::string columna;  // ine_frente…
  std::string campo;    // the client record's field: ineFrente…
  std::string etiqueta;
  bool delAval = false;
};
NUCLEO_REGISTRO(RanuraFoto, ranura, columna, campo, etiqueta, delAval)
std::vector<RanuraFoto> ranurasDeFoto();

struct MedidasFoto {
  int ancho = 0;
  int alto = 0;
};
NUCLEO_REGISTRO(MedidasFoto, ancho, alto)
// Scaled by the smaller of 1 and 1280 ÷ the longer side, sides rounded to whole pixels.
MedidasFoto medidasDeFoto(int ancho, int alto);

// business/clientes/client/slot-uuid.extension
std::string rutaDeFoto(std::string empresa, long long cliente, std::string ranura, std::string uuid, std::string extension);

// p_datos of a photo upload: the stored client's data (never the form's unsaved edits) and its
// four photo paths, with the slot's column set to the new path.
Json datosParaFoto(const Cliente& cliente, std::string columna, std::string ruta);

}  // namespace nucleo
