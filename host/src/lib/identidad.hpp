#pragma once
// Who this program is; fixed at build time.
namespace tandara {

inline constexpr const char* NOMBRE_PRODUCTO = TANDARA_NOMBRE_PRODUCTO;
inline constexpr const char* VERSION = TANDARA_VERSION;
inline constexpr const char* ID_APLICACION = TANDARA_ID_APLICACION;

}  // namespace tandara
