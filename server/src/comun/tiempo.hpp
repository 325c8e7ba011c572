#pragma once
// Time stamps as the service writes them: ISO 8601 in UTC with microseconds and an explicit
// offset ("2026-03-11T18:04:05.123456+00:00"). One fixed width, so texts compare in time order.
#include <chrono>
#include <cstdint>
#include <string>

namespace nube {

using Reloj = std::chrono::system_clock;

std::string instanteIso(Reloj::time_point t);
inline std::string ahoraIso() { return instanteIso(Reloj::now()); }
std::int64_t segundosUnix(Reloj::time_point t = Reloj::now());
// Reads a time stamp written by instanteIso (or a date, taken as midnight UTC).
Reloj::time_point leerInstante(const std::string& texto);
// Today's date (YYYY-MM-DD) in an IANA zone; UTC when the zone is unknown.
std::string hoyEnZona(const std::string& zona, Reloj::time_point t = Reloj::now());

}  // namespace nube
