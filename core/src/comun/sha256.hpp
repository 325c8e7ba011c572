#pragma once
// SHA-256 (FIPS 180-4), the same digest in the native and the wasm builds.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nucleo {

std::array<std::uint8_t, 32> sha256(std::string_view datos);
std::string sha256Hex(std::string_view datos);

}  // namespace nucleo
