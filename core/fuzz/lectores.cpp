// libFuzzer target for the readers of outside files: CSV, workbook XML, entities, typed
// values, the backup manifest check and the import review. The first byte chooses the
// reader. A refusal (std::runtime_error with its message) is an answer; anything else that
// escapes, and every sanitizer report, is a fault to fix and keep as a case.
#include "importacion/analisis.hpp"
#include "importacion/csv.hpp"
#include "importacion/lectores.hpp"
#include "importacion/libro.hpp"
#include "respaldo/revision.hpp"
#include "respaldo/tablas.hpp"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  if (n == 0) return 0;
  const std::vector<std::uint8_t> bytes(datos + 1, datos + n);
  const std::string texto(bytes.begin(), bytes.end());
  try {
    switch (datos[0] % 6) {
      case 0:
        nucleo::leerCsv(bytes);
        break;
      case 1: {
        // Sheet and shared strings split at the first NUL.
        const auto corte = texto.find('\0');
        std::map<std::string, std::string> partes{{"xl/worksheets/sheet1.xml", texto.substr(0, corte)}};
        if (corte != std::string::npos) partes["xl/sharedStrings.xml"] = texto.substr(corte + 1);
        nucleo::filasDeLibro(partes);
        break;
      }
      case 2:
        nucleo::leerNumeroImportado(texto);
        nucleo::leerFechaImportada(texto);
        nucleo::leerFrecuencia(texto);
        nucleo::leerTipoMora(texto);
        nucleo::decodificarEntidades(texto);
        nucleo::columnaDeReferencia(texto);
        break;
      case 3: {
        std::map<std::string, nucleo::MiembroTabla> formas;
        for (const auto& t : nucleo::tablasRespaldo()) formas[t] = {true, true, static_cast<long long>(t.size())};
        nucleo::revisarRespaldo(texto, formas);
        break;
      }
      case 4:
      case 5:
        nucleo::analizarImportacion(nucleo::leerCsv(bytes), {"2026-03-05", 6, std::nullopt, {"General"}, {"Ana"}});
        break;
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
