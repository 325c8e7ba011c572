/*
 * Writes the XML parts of an Excel workbook as strings, without packing them into a file. For
 * table sheets, each name is first made unique, the sheet is rendered row by row, and the results
 * go with the shared styles, content types and relationships into a list of parts. Cells refer to
 * styles by position, so the numbers used while rendering must agree with the order in which the
 * stylesheet lists its formats. Sheets prepared elsewhere can enter directly at the step that
 * assembles the parts.
 */
#include "libros/xlsx.hpp"

#include "comun/texto.hpp"
#include "libros/numeros.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace nucleo {

namespace {

constexpr const char* DECLARACION = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* NS_MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* NS_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* NS_PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships";

// Characters XML 1.0 cannot carry at all (C0 controls other than tab and line ends, and
// U+FFFE/U+FFFF): a spreadsheet program refuses the whole file for one of them, so they go.
bool prohibidoEnXml(const std::string& t, std::size_t i, std::size_t& largo) {
  const unsigned char b = static_cast<unsigned char>(t[i]);
  // Set before any return, so the caller can read the length whatever the result.
  largo = 1;
  if (b < 0x20) return b != '\t' && b != '\n' && b != '\r';
  // In UTF-8 the two forbidden characters are EF BF BE and EF BF BF. The length check keeps a text
  // cut short after EF from being read past its end.
  if (b == 0xEF && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xBF &&
      (static_cast<unsigned char>(t[i + 2]) == 0xBE || static_cast<unsigned char>(t[i + 2]) == 0xBF)) {
    largo = 3;
    return true;
  }
  return false;
}

// Quotes are escaped as well, so the result fits both element text and attribute values such as a
// sheet name.
void escaparEn(std::string& destino, const std::string& texto) {
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    switch (c) {
      case '&': destino += "&amp;"; break;
      case '<': destino += "&lt;"; break;
      case '>': destino += "&gt;"; break;
      case '"': destino += "&quot;"; break;
      case '\'': destino += "&apos;"; break;
      default: {
        std::size_t largo;
        if (prohibidoEnXml(texto, i, largo)) {
          // The loop itself advances one byte, so a three-byte character needs only two more here.
          i += largo - 1;
          break;
        }
        // Bytes of a multi-byte character are copied one at a time and come out unchanged.
        destino += c;
      }
    }
  }
}

void celdaTextoEn(std::string& x, const std::string& ref, int estilo, const std::string& texto) {
  x += "<c r=\"";
  x += ref;
  x += "\" s=\"";
  x += std::to_string(estilo);
  // An empty text still writes the cell with its style, so its border is drawn.
  if (texto.empty()) {
    x += "\"/>";
    return;
  }
  // The text is stored inside the cell, so the workbook needs no shared strings part. The space
  // attribute keeps leading and trailing blanks.
  x += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
  escaparEn(x, texto);
  x += "</t></is></c>";
}

void celdaNumeroEn(std::string& x, const std::string& ref, int estilo, double n) {
  x += "<c r=\"";
  x += ref;
  x += "\" s=\"";
  x += std::to_string(estilo);
  // NaN and infinity cannot be written as a cell number, so the cell stays empty but keeps its
  // style.
  if (!std::isfinite(n)) {
    x += "\"/>";
    return;
  }
  x += "\"><v>";
  x += textoDeNumero(n);
  x += "</v></c>";
}

// What a cell that is not a number shows.
std::string textoDeCelda(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  if (v.is_boolean()) return v.get<bool>() ? "Sí" : "No";
  return v.dump();
}

std::size_t largoDeCelda(const Json& v) {
  // The number is measured as its plain text, so the symbol and separators of the money format are
  // not counted.
  if (v.is_number()) return textoDeNumero(v.get<double>()).size();
  return largoUtf16(textoDeCelda(v));
}

// The first `n` UTF-16 units of a text, never splitting a character.
std::string primeros(const std::string& texto, std::size_t n) {
  std::string r;
  std::size_t unidades = 0;
  for (char32_t c : puntosDeCodigo(texto)) {
    // Characters from U+10000 up take two UTF-16 units. If only one unit is left, such a character
    // is dropped whole.
    const std::size_t u = c >= 0x10000 ? 2 : 1;
    if (unidades + u > n) break;
    unidades += u;
    agregarUtf8(r, c);
  }
  return r;
}

// For parts built without an XML declaration; hojaTabla and estilosXlsx write their own, and a
// second one would make the part malformed.
std::string documento(const std::string& cuerpo) { return DECLARACION + cuerpo; }

}  // namespace

std::string escaparXml(std::string texto) {
  std::string r;
  r.reserve(texto.size());
  escaparEn(r, texto);
  return r;
}

std::string letraColumna(int columna) {
  std::string r;
  // Column letters have no zero digit, hence the n - 1: 28 gives B, then 1 gives A, so the result
  // is AB. Zero or a negative column gives an empty text.
  for (int n = columna; n > 0; n = (n - 1) / 26) r.insert(r.begin(), static_cast<char>('A' + (n - 1) % 26));
  return r;
}

std::string celdaTexto(std::string referencia, int estilo, std::string texto) {
  std::string x;
  celdaTextoEn(x, referencia, estilo, texto);
  return x;
}

std::string celdaNumero(std::string referencia, int estilo, double numero) {
  std::string x;
  celdaNumeroEn(x, referencia, estilo, numero);
  return x;
}

// The names in usados must already be in lower case, because only the candidate is lowered before
// comparing. Excel treats names that differ only in case as the same.
std::string nombreHojaUnico(std::optional<std::string> nombre, std::vector<std::string> usados) {
  std::string base = recortar(nombre.value_or(""));
  if (base.empty()) base = "General";
  for (char& c : base)
    if (c == ':' || c == '\\' || c == '/' || c == '?' || c == '*' || c == '[' || c == ']') c = '_';
  // Excel accepts at most 31 characters in a sheet name.
  base = primeros(base, 31);
  if (base.empty()) base = "General";
  const std::set<std::string> vistos(usados.begin(), usados.end());
  if (!vistos.contains(minusculas(base))) return base;
  // Shortened to make room for the suffix: 28 units plus _2 make 30. With "ruta" already used,
  // "Ruta" becomes "Ruta_2".
  const std::string corto = primeros(base, 28);
  for (int n = 2;; ++n) {
    std::string candidato = corto + "_" + std::to_string(n);
    if (!vistos.contains(minusculas(candidato))) return candidato;
  }
}

std::string hojaTabla(HojaXlsx hoja) {
  const std::size_t columnas = hoja.encabezados.size();
  std::vector<std::string> letras;
  // Letters are worked out on demand because a row may be longer than the headers. The returned
  // reference holds only until a later call grows the list, so callers copy it at once.
  auto letra = [&](std::size_t i) -> const std::string& {
    while (letras.size() <= i) letras.push_back(letraColumna(static_cast<int>(letras.size()) + 1));
    return letras[i];
  };
  std::vector<bool> esDinero(columnas, false);
  std::vector<bool> dineroLargo;  // money positions beyond the headers
  for (int d : hoja.dinero) {
    // Negative positions are ignored. With 3 headers, position 1 goes to esDinero, while position
    // 5 goes to dineroLargo, which grows to 6 entries.
    if (d < 0) continue;
    auto& v = static_cast<std::size_t>(d) < columnas ? esDinero : dineroLargo;
    if (v.size() <= static_cast<std::size_t>(d)) v.resize(d + 1, false);
    v[d] = true;
  }
  auto enDinero = [&](std::size_t i) {
    return (i < esDinero.size() && esDinero[i]) || (i < dineroLargo.size() && dineroLargo[i]);
  };

  std::string x;
  // Only an estimate to save reallocations; a longer sheet still grows as needed.
  x.reserve(256 + hoja.filas.size() * (columnas + 1) * 48);
  x += DECLARACION;
  x += "<worksheet xmlns=\"";
  x += NS_MAIN;
  x += "\" xmlns:r=\"";
  x += NS_REL;
  x += "\">";

  // The format requires the column widths before sheetData, and a cols element may not be empty,
  // so it is left out when there are no headers.
  if (columnas > 0) {
    x += "<cols>";
    for (std::size_t i = 0; i < columnas; ++i) {
      std::size_t largo = largoUtf16(hoja.encabezados[i]);
      // Only the first 200 rows are measured, which bounds the work on long sheets; a longer text
      // further down does not widen the column.
      const std::size_t vistas = std::min<std::size_t>(hoja.filas.size(), 200);
      for (std::size_t f = 0; f < vistas; ++f)
        if (i < hoja.filas[f].size()) largo = std::max(largo, largoDeCelda(hoja.filas[f][i]));
      // Three characters of slack, kept between 12 and 60: a longest text of 5 gives 12, 20 gives
      // 23 and 70 gives 60.
      const std::size_t ancho = std::clamp<std::size_t>(largo + 3, 12, 60);
      const std::string n = std::to_string(i + 1);
      x += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + std::to_string(ancho) + "\" customWidth=\"1\"/>";
    }
    x += "</cols>";
  }

  x += "<sheetData>";
  // Holds the number of the last row written or about to be written. The headers take row 1, or
  // row 2 when there is a title.
  int renglon = 1;
  const std::string titulo = recortar(hoja.titulo.value_or(""));
  if (!titulo.empty()) {
    x += "<row r=\"1\" ht=\"28\" customHeight=\"1\">";
    celdaTextoEn(x, "A1", 11, mayusculas(titulo));
    x += "</row>";
    renglon = 2;
  }
  {
    const std::string r = std::to_string(renglon);
    x += "<row r=\"" + r + "\">";
    for (std::size_t i = 0; i < columnas; ++i) celdaTextoEn(x, letra(i) + r, 1, hoja.encabezados[i]);
    x += "</row>";
  }
  std::string ref;
  for (const auto& fila : hoja.filas) {
    // Raised before use, so data starts at row 2, or at row 3 under a title.
    const std::string r = std::to_string(++renglon);
    x += "<row r=\"";
    x += r;
    x += "\">";
    for (std::size_t i = 0; i < fila.size(); ++i) {
      // The same string is reused for every cell, which saves building a new one each time.
      ref = letra(i);
      ref += r;
      const Json& v = fila[i];
      // Only numeric values get a number style, 5 for money columns and 4 for the others; a text
      // in a money column keeps the text style 3.
      if (v.is_number()) celdaNumeroEn(x, ref, enDinero(i) ? 5 : 4, v.get<double>());
      else celdaTextoEn(x, ref, 3, textoDeCelda(v));
    }
    x += "</row>";
  }
  x += "</sheetData>";
  // The title spans the header columns, A1:D1 for four. A merge of a single cell is not valid, so
  // one column gets none, and the element must follow sheetData.
  if (!titulo.empty() && columnas > 1)
    x += "<mergeCells count=\"1\"><mergeCell ref=\"A1:" + letra(columnas - 1) + "1\"/></mergeCells>";
  x += "</worksheet>";
  return x;
}

// Fonts, fills, borders and formats are referred to by position, from 0. Inserting one in the
// middle shifts all that follow, so add new ones at the end and raise the count written beside
// them.
std::string estilosXlsx() {
  auto fuente = [](int tamano, bool negrita, const char* color) {
    return std::string("<font>") + (negrita ? "<b/>" : "") + "<sz val=\"" + std::to_string(tamano) +
           "\"/><color rgb=\"" + color + "\"/><name val=\"Calibri\"/><family val=\"2\"/></font>";
  };
  auto relleno = [](const char* color) {
    // In a solid fill the visible colour is the foreground one.
    return std::string("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"") + color +
           "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
  };
  // numFmt, font, fill, border, horizontal alignment.
  auto xf = [](int formato, int fuente, int relleno, int borde, const char* horizontal) {
    std::string x = "<xf numFmtId=\"" + std::to_string(formato) + "\" fontId=\"" + std::to_string(fuente) +
                    "\" fillId=\"" + std::to_string(relleno) + "\" borderId=\"" + std::to_string(borde) +
                    "\" xfId=\"0\"";
    // Zero is the default entry of each list, so its apply flag is left out.
    if (formato) x += " applyNumberFormat=\"1\"";
    if (fuente) x += " applyFont=\"1\"";
    if (relleno) x += " applyFill=\"1\"";
    if (borde) x += " applyBorder=\"1\"";
    x += " applyAlignment=\"1\"><alignment horizontal=\"";
    x += horizontal;
    x += "\" vertical=\"center\"/></xf>";
    return x;
  };
  std::string borde = "<border>";
  for (const char* lado : {"left", "right", "top", "bottom"})
    borde += std::string("<") + lado + " style=\"thin\"><color rgb=\"FF000000\"/></" + lado + ">";
  borde += "<diagonal/></border>";

  std::string s = DECLARACION;
  s += "<styleSheet xmlns=\"";
  s += NS_MAIN;
  s += "\">";
  // Ids below 164 are reserved for built-in formats. This one shows 1250 as $1,250, without
  // decimals.
  s += "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"$#,##0\"/></numFmts>";
  s += "<fonts count=\"5\">" + fuente(10, false, "FF000000") + fuente(10, true, "FF000000") +
       fuente(8, true, "FF1F1F1F") + fuente(8, false, "FF1F3A52") + fuente(16, true, "FF000000") + "</fonts>";
  // Excel reserves the first two fills for none and gray125, so the colours used by the formats
  // begin at 2.
  s += "<fills count=\"7\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
       "patternType=\"gray125\"/></fill>" +
       relleno("FFD9D9D9") + relleno("FFA9D08E") + relleno("FFF4B084") + relleno("FFBFBFBF") + relleno("FFBDD7EE") +
       "</fills>";
  s += "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>" + borde + "</borders>";
  s += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
  // The 12 counts this default format, number 0, and the eleven below, whose numbers are the style
  // values that cells carry.
  s += "<cellXfs count=\"12\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
  s += xf(0, 1, 2, 1, "left");     // 1 header
  s += xf(0, 1, 2, 1, "center");   // 2 centred header
  s += xf(0, 0, 0, 1, "left");     // 3 text
  s += xf(0, 0, 0, 1, "center");   // 4 plain number
  s += xf(164, 0, 0, 1, "right");  // 5 money
  s += xf(0, 0, 0, 1, "center");   // 6 empty bordered
  s += xf(0, 2, 3, 1, "center");   // 7 paid
  s += xf(0, 0, 4, 1, "center");   // 8 missed
  s += xf(0, 0, 5, 1, "center");   // 9 pending
  s += xf(0, 3, 6, 1, "center");   // 10 paused
  s += xf(0, 4, 0, 0, "center");   // 11 sheet title
  s += "</cellXfs>";
  s += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
  s += "</styleSheet>";
  return s;
}

// The content types, the workbook and its relationships grow in the same loop, so that each sheet
// has the same number in its file name, its sheetId and its rId. If they disagreed, Excel could
// not find the sheet.
std::vector<ParteXlsx> partesXlsx(std::vector<HojaPreparada> hojas) {
  const std::string tipo = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  std::string tipos = std::string("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">") +
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + tipo + "sheet.main+xml\"/>"
                      "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + tipo + "styles+xml\"/>";
  std::string libro = std::string("<workbook xmlns=\"") + NS_MAIN + "\" xmlns:r=\"" + NS_REL + "\"><sheets>";
  std::string relaciones = std::string("<Relationships xmlns=\"") + NS_PKG_REL + "\">";
  for (std::size_t i = 0; i < hojas.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    tipos += "<Override PartName=\"/xl/worksheets/sheet" + n + ".xml\" ContentType=\"" + tipo + "worksheet+xml\"/>";
    libro += "<sheet name=\"" + escaparXml(hojas[i].nombre) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    relaciones += "<Relationship Id=\"rId" + n + "\" Type=\"" + NS_REL + "/worksheet\" Target=\"worksheets/sheet" + n +
                  ".xml\"/>";
  }
  tipos += "</Types>";
  libro += "</sheets></workbook>";
  // The styles take the first id after the sheets: with three sheets, rId4.
  relaciones += "<Relationship Id=\"rId" + std::to_string(hojas.size() + 1) + "\" Type=\"" + NS_REL +
                "/styles\" Target=\"styles.xml\"/></Relationships>";

  std::vector<ParteXlsx> partes;
  partes.push_back({"[Content_Types].xml", documento(tipos)});
  partes.push_back({"_rels/.rels", documento(std::string("<Relationships xmlns=\"") + NS_PKG_REL +
                                             "\"><Relationship Id=\"rId1\" Type=\"" + NS_REL +
                                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")});
  partes.push_back({"xl/workbook.xml", documento(libro)});
  partes.push_back({"xl/_rels/workbook.xml.rels", documento(relaciones)});
  partes.push_back({"xl/styles.xml", estilosXlsx()});
  // The XML is moved out of hojas, so this runs after the loop that reads the names. It is stored
  // as received and must already carry its XML declaration.
  for (std::size_t i = 0; i < hojas.size(); ++i)
    partes.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", std::move(hojas[i].xml)});
  return partes;
}

std::vector<ParteXlsx> partesLibroXlsx(std::vector<HojaXlsx> hojas) {
  std::vector<std::string> usados;
  std::vector<HojaPreparada> preparadas;
  preparadas.reserve(hojas.size());
  for (auto& hoja : hojas) {
    std::string nombre = nombreHojaUnico(hoja.nombre, usados);
    // Stored in lower case, as nombreHojaUnico expects, so that a later sheet differing only in
    // case gets a suffix.
    usados.push_back(minusculas(nombre));
    // The name is settled before the sheet is moved into hojaTabla, since hoja should not be read
    // afterwards.
    preparadas.push_back({std::move(nombre), hojaTabla(std::move(hoja))});
  }
  return partesXlsx(std::move(preparadas));
}

}  // namespace nucleo
