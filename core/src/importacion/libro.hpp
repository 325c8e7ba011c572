#pragma once
// The first sheet of a workbook as rows of cell texts, from the XML parts the interface
// took out of the container: xl/workbook.xml, xl/_rels/workbook.xml.rels,
// xl/sharedStrings.xml and the parts directly under xl/worksheets/.
#include <map>
#include <string>
#include <vector>

namespace nucleo {

// Whether a part path is one the reader needs.
bool esParteDeLibro(std::string ruta);
// Character references first, then &lt; &gt; &quot; &apos;, &amp; last.
std::string decodificarEntidades(std::string texto);
// Column of a cell reference, from 0: "A7" → 0, "AA1" → 26; -1 without letters.
int columnaDeReferencia(std::string referencia);
// Throws "El Excel no tiene hojas." when no sheet part is there.
std::vector<std::vector<std::string>> filasDeLibro(std::map<std::string, std::string> partes);
// How a chosen client file is read: "libro" or "csv"; throws for an old .xls, and for a
// name ending in .xlsx that is not a ZIP file.
std::string formaArchivoClientes(std::string nombre, bool esZip);

}  // namespace nucleo
