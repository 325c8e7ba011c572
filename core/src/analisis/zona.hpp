#pragma once
// The calendar day (and clock time) of a time stamp in the business's time zone.
#include <string>

namespace nucleo {

std::string fechaEnZona(const std::string& instante, const std::string& zona);
// "10 mar 2026, 16:45"; a stamp that cannot be read is shown as it came.
std::string fechaYHoraEnZona(const std::string& instante, const std::string& zona);

}  // namespace nucleo
