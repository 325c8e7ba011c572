#pragma once
// The TypeScript declarations of the rules module, written from the registry itself: each
// rule's argument names (from its REGLA line) and C++ types, each constant table, and an
// interface for every record reached, with the field names and types of NUCLEO_REGISTRO.
#include <string>

namespace nucleo {

// The whole declaration file for build/nucleo/nucleo.mjs. Throws std::logic_error when a
// REGLA line names a different number of arguments than its function takes.
std::string declaracionesTs();

}  // namespace nucleo
