#pragma once
// Calendar arithmetic on std::tm without the C library's non-standard calls: UTC is pure
// arithmetic (the proleptic Gregorian calendar), so it is the same on every system; local
// time is the one place that asks the system, and the only place that knows which system.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace nucleo {

// Days since 1970-01-01 of a civil date (month 1..12).
constexpr std::int64_t diasDesdeEpoca(std::int64_t a, int m, int d) {
  a -= m <= 2;
  const std::int64_t era = (a >= 0 ? a : a - 399) / 400;
  const std::int64_t ae = a - era * 400;
  const std::int64_t dy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t de = ae * 365 + ae / 4 - ae / 100 + dy;
  return era * 146097 + de - 719468;
}

// What timegm does: the fields read as UTC (out-of-range months, days and times carry over).
inline std::time_t segundosUtc(const std::tm& t) {
  std::int64_t a = t.tm_year + 1900LL, m = t.tm_mon;
  a += m / 12;
  m %= 12;
  if (m < 0) { m += 12; --a; }
  const std::int64_t dias = diasDesdeEpoca(a, static_cast<int>(m) + 1, 1) + (t.tm_mday - 1);
  return static_cast<std::time_t>(dias * 86400 + t.tm_hour * 3600LL + t.tm_min * 60LL + t.tm_sec);
}

// What gmtime_r does.
inline std::tm partesUtc(std::time_t instante) {
  std::int64_t s = instante, dias = s / 86400, resto = s % 86400;
  if (resto < 0) { resto += 86400; --dias; }
  std::tm t{};
  t.tm_hour = static_cast<int>(resto / 3600);
  t.tm_min = static_cast<int>(resto / 60 % 60);
  t.tm_sec = static_cast<int>(resto % 60);
  t.tm_wday = static_cast<int>(((dias % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  const std::int64_t z = dias + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t de = z - era * 146097;
  const std::int64_t ae = (de - de / 1460 + de / 36524 - de / 146096) / 365;
  const std::int64_t da = de - (365 * ae + ae / 4 - ae / 100);
  const std::int64_t mp = (5 * da + 2) / 153;
  const int d = static_cast<int>(da - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t a = ae + era * 400 + (m <= 2);
  t.tm_year = static_cast<int>(a - 1900);
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_yday = static_cast<int>(dias - diasDesdeEpoca(a, 1, 1));
  return t;
}

// What localtime_r does: the system's local time zone (TZ when set).
inline std::optional<std::tm> partesLocales(std::time_t instante) {
  std::tm t{};
#ifdef _WIN32
  if (localtime_s(&t, &instante) != 0) return std::nullopt;
#else
  if (!localtime_r(&instante, &t)) return std::nullopt;
#endif
  return t;
}

// Sets (or, with nothing, clears) the process's TZ and lets the C library read it again.
inline void fijarZonaDelProceso(const std::optional<std::string>& zona) {
#ifdef _WIN32
  _putenv_s("TZ", zona ? zona->c_str() : "");
  _tzset();
#else
  if (zona) setenv("TZ", zona->c_str(), 1);
  else unsetenv("TZ");
  tzset();
#endif
}

}  // namespace nucleo
