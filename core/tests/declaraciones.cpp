// The TypeScript declarations written from the registry: argument names from the REGLA
// lines, C++ types mapped to what crosses as JSON, records as interfaces.
#include "modulo/declaraciones.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Declaraciones, DescribenReglasConstantesYRegistros) {
  const std::string d = nucleo::declaracionesTs();
  for (const char* esperado : {
           // names, an optional argument that can be left out, a void answer
           "  sumarDias(fecha: string, dias: number): string;\n",
           "  cobroDelPeriodo(fecha: string, diaCobro?: number | null, regla?: EntradaDe<Periodo> | null): string;\n",
           "  fijarMoneda(codigo?: string | null): void;\n",
           // an optional argument before a required one stays in place as T | null
           "  clienteVecino(filtrados: EntradaDe<ClienteResumen>[], idActual: number | null, paso: number): number | null;\n",
           // answers are complete records
           "  monedaActual(): Moneda;\n",
           // raw JSON is unknown, lists are T[], constants are read-only values
           "  formatoMoneda(monto: unknown): string;\n",
           "  readonly monedas: Moneda[];\n",
           // a record with its real field names, optional fields as T | null
           "export interface Periodo {\n  inicio: number;\n  anterior: number | null;\n  cambioDesde: string | null;\n}\n",
           // a record reached only through another record is declared too
           "export interface Barra {\n",
           "export default crearNucleo;\n",
       }) {
    EXPECT_NE(d.find(esperado), std::string::npos) << "falta: " << esperado;
  }
}

}  // namespace
