#pragma once
// How the activity log reads: the label of an action, the labels of fields, how a value is
// shown and which changes of a row are listed.
#include "comun/json.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct CambioBitacora {
  std::string campo;
  std::optional<std::string> antes;  // none for a field that had no value before
  std::string despues;
};
NUCLEO_REGISTRO(CambioBitacora, campo, antes, despues)

std::string etiquetaAccion(std::string entidad, std::string accion);
// key → label of the fields the log names.
std::map<std::string, std::string> etiquetasCampo();
// The label of one field, or the key made readable.
std::string etiquetaCampo(std::string clave);
// Whether a field is never listed (identifiers, stamps, photos, links).
bool campoOculto(const std::string& clave);
std::string valorBitacora(std::string clave, Json valor);
// At most 10 changes of a row, in the order of `despues`'s keys.
std::vector<CambioBitacora> cambiosBitacora(Json antes, Json despues);
// The client filter from the text of its box: cleared when empty, the id before " · " when
// it is a whole number above 0, else the filter stays as it was.
std::optional<long long> filtroClienteBitacora(std::string texto, std::optional<long long> actual);

}  // namespace nucleo
