// UTC calendar arithmetic: known instants, and every day of three centuries both ways.
#include "comun/tiempo_civil.hpp"

#include <gtest/gtest.h>

using namespace nucleo;

namespace {
// Checks segundosUtc and partesUtc against each other and against fixed instants. This helper
// takes the year and month as people write them and converts them to what std::tm holds: years
// since 1900 and months from 0. It does not normalise anything, so out-of-range fields reach
// segundosUtc untouched, which the last test relies on. The weekday stays 0, so expected weekdays
// are given separately.
std::tm partes(int a, int m, int d, int h = 0, int mi = 0, int s = 0) {
  std::tm t{};
  t.tm_year = a - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return t;
}
}  // namespace

TEST(TiempoCivil, InstantesConocidos) {
  struct Caso {
    std::tm fecha;
    std::time_t segundos;
    int diaSemana;
  };
  // Instants before 1970 need division that rounds down: -1 is day -1 with 86399 seconds left,
  // which is 23:59:59, whereas truncation would land on day 0. The cases in 1900 and 2100 lie just
  // after a February without a 29th.
  const Caso casos[] = {
      {partes(1970, 1, 1), 0, 4},
      {partes(2000, 2, 29, 12), 951825600, 2},
      {partes(2024, 12, 31, 23, 59, 59), 1735689599, 2},
      {partes(1969, 12, 31, 23, 59, 59), -1, 3},
      {partes(1900, 3, 1), -2203891200, 4},
      {partes(2100, 3, 1, 6, 30, 15), 4107565815, 1},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(segundosUtc(c.fecha), c.segundos) << c.segundos;
    std::tm vuelta = partesUtc(c.segundos);
    EXPECT_EQ(vuelta.tm_year, c.fecha.tm_year);
    EXPECT_EQ(vuelta.tm_mon, c.fecha.tm_mon);
    EXPECT_EQ(vuelta.tm_mday, c.fecha.tm_mday);
    // Comparing seconds within the day covers hour, minute and second in one check.
    EXPECT_EQ(vuelta.tm_hour * 3600 + vuelta.tm_min * 60 + vuelta.tm_sec,
              c.fecha.tm_hour * 3600 + c.fecha.tm_min * 60 + c.fecha.tm_sec);
    EXPECT_EQ(vuelta.tm_wday, c.diaSemana) << c.segundos;
  }
}

TEST(TiempoCivil, CadaDiaDeTresSiglosIdaYVuelta) {
  // The day before the loop starts, so the first comparison also has a predecessor.
  std::time_t anterior = segundosUtc(partes(1899, 12, 31));
  for (int a = 1900; a < 2200; ++a) {
    for (int m = 1; m <= 12; ++m) {
      // Within this range 1900 and 2100 are common years and 2000 is a leap year, so both
      // exceptions of the rule are exercised.
      const bool bisiesto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
      const int dias[] = {31, bisiesto ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      for (int d = 1; d <= dias[m - 1]; ++d) {
        const std::time_t s = segundosUtc(partes(a, m, d));
        // Consecutive dates must lie exactly one day apart, which a round trip alone would not
        // prove: the two functions could share the same error. ASSERT ends the test at the first
        // bad day instead of reporting thousands.
        ASSERT_EQ(s - anterior, 86400) << a << "-" << m << "-" << d;
        const std::tm t = partesUtc(s);
        ASSERT_EQ(t.tm_year + 1900, a);
        ASSERT_EQ(t.tm_mon + 1, m);
        ASSERT_EQ(t.tm_mday, d);
        anterior = s;
      }
    }
  }
}

// Month 13 becomes January of the next year and month 0 December of the previous one. In 2024
// February has 29 days, so the 30th is 1 March, and hour 24 is midnight of the next day.
TEST(TiempoCivil, LosCamposFueraDeRangoSeArrastran) {
  EXPECT_EQ(segundosUtc(partes(2024, 13, 1)), segundosUtc(partes(2025, 1, 1)));
  EXPECT_EQ(segundosUtc(partes(2024, 0, 1)), segundosUtc(partes(2023, 12, 1)));
  EXPECT_EQ(segundosUtc(partes(2024, 2, 30)), segundosUtc(partes(2024, 3, 1)));
  EXPECT_EQ(segundosUtc(partes(2024, 3, 1, 24)), segundosUtc(partes(2024, 3, 2)));
}
