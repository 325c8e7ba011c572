/*
 * Reads the first sheet of an xlsx workbook from its unpacked XML parts and returns its rows as
 * cell texts. filasDeLibro follows the first sheet element through the relationships to its part,
 * loads the shared texts with textosCompartidos and passes both to filasDeHoja. These three walk
 * the XML with Lector, a scanner that goes forward and builds no tree, so a nested loop continues
 * from where the outer one stopped. Its views point into the XML text, which must outlive them.
 * formaArchivoClientes decides separately whether a file is a workbook or CSV.
 */
#include "importacion/libro.hpp"

#include "comun/texto.hpp"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace nucleo {

namespace {

bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A tag of an XML text: start, end or empty-element, with its local name (prefix dropped)
// and its attribute text. Declarations, comments and processing instructions are skipped.
struct Etiqueta {
  enum Tipo { Apertura, Cierre, Vacia } tipo;
  std::string_view nombre;
  // Still encoded as in the XML; atributo decodes the one value it is asked for.
  std::string_view atributos;
  std::size_t fin;  // position after '>'
};

// Holds a view and a position, without copying the XML. Opening and closing tags are not matched
// with each other, so in a damaged document the callers' loops finish at the end of the text and
// no error is raised.
class Lector {
 public:
  explicit Lector(std::string_view xml) : xml_(xml) {}

  // The next tag from pos_; the text before it goes to `texto`.
  std::optional<Etiqueta> siguiente(std::string_view* texto = nullptr) {
    for (;;) {
      const std::size_t abre = xml_.find('<', pos_);
      if (texto) *texto = xml_.substr(pos_, abre == std::string_view::npos ? std::string_view::npos : abre - pos_);
      if (abre == std::string_view::npos) {
        pos_ = xml_.size();
        return std::nullopt;
      }
      // Comments and CDATA are tested before the general "!" case because they start the same way
      // and may contain ">", where that case would stop too early.
      if (xml_.compare(abre, 4, "<!--") == 0) {
        pos_ = saltar(abre, "-->");
        continue;
      }
      if (xml_.compare(abre, 9, "<![CDATA[") == 0) {
        // Its content is text as it stands.
        const std::size_t cierra = xml_.find("]]>", abre);
        cdata_ = xml_.substr(abre + 9, (cierra == std::string_view::npos ? xml_.size() : cierra) - abre - 9);
        pos_ = saltar(abre, "]]>");
        // "#cdata" cannot be the name of a real element. Callers test for it and take the content
        // from cdata(), without decoding entities, which have no meaning inside CDATA.
        Etiqueta e{Etiqueta::Vacia, "#cdata", {}, pos_};
        return e;
      }
      if (abre + 1 < xml_.size() && (xml_[abre + 1] == '?' || xml_[abre + 1] == '!')) {
        pos_ = saltar(abre, ">");
        continue;
      }
      std::size_t cierra = abre + 1;
      // Remembers the open quotation mark, so a ">" inside an attribute value does not end the
      // tag.
      char comilla = 0;
      for (; cierra < xml_.size(); ++cierra) {
        const char c = xml_[cierra];
        if (comilla) {
          if (c == comilla) comilla = 0;
        } else if (c == '"' || c == '\'') {
          comilla = c;
        } else if (c == '>') {
          break;
        }
      }
      // A tag cut off by the end of the text is dropped and reading finishes there.
      if (cierra >= xml_.size()) {
        pos_ = xml_.size();
        return std::nullopt;
      }
      std::string_view dentro = xml_.substr(abre + 1, cierra - abre - 1);
      pos_ = cierra + 1;
      Etiqueta e{Etiqueta::Apertura, {}, {}, pos_};
      if (!dentro.empty() && dentro.front() == '/') {
        e.tipo = Etiqueta::Cierre;
        dentro.remove_prefix(1);
      } else if (!dentro.empty() && dentro.back() == '/') {
        e.tipo = Etiqueta::Vacia;
        dentro.remove_suffix(1);
      }
      std::size_t finNombre = 0;
      while (finNombre < dentro.size() && !esBlanco(dentro[finNombre])) ++finNombre;
      e.nombre = dentro.substr(0, finNombre);
      // An element written x:row is reported as "row", so sheets with and without a namespace
      // prefix read alike. Attribute names keep their prefix, which is why "r:id" is looked up in
      // full.
      if (auto dos = e.nombre.find(':'); dos != std::string_view::npos) e.nombre.remove_prefix(dos + 1);
      e.atributos = dentro.substr(finNombre);
      return e;
    }
  }

  std::string_view cdata() const { return cdata_; }

 private:
  std::size_t saltar(std::size_t desde, std::string_view hasta) const {
    // Without the terminator the rest of the text is skipped, which ends the scan instead of
    // finding the same "<" again.
    const std::size_t p = xml_.find(hasta, desde);
    return p == std::string_view::npos ? xml_.size() : p + hasta.size();
  }

  std::string_view xml_;
  // Start of the unread text, moved by siguiente alone.
  std::size_t pos_ = 0;
  // Content of the last CDATA section, replaced when the next one is met.
  std::string_view cdata_;
};

// The value of an attribute by its full name ("r", "r:id"), decoded; none when absent.
std::optional<std::string> atributo(std::string_view atributos, std::string_view nombre) {
  std::size_t i = 0;
  while (i < atributos.size()) {
    while (i < atributos.size() && esBlanco(atributos[i])) ++i;
    const std::size_t inicio = i;
    while (i < atributos.size() && atributos[i] != '=' && !esBlanco(atributos[i])) ++i;
    const std::string_view clave = atributos.substr(inicio, i - inicio);
    while (i < atributos.size() && esBlanco(atributos[i])) ++i;
    if (i >= atributos.size() || atributos[i] != '=') {
      ++i;
      continue;
    }
    ++i;
    while (i < atributos.size() && esBlanco(atributos[i])) ++i;
    if (i >= atributos.size()) break;
    const char comilla = atributos[i];
    // Where an unquoted value ends is not clear, so the search stops and the attribute counts as
    // absent.
    if (comilla != '"' && comilla != '\'') break;
    const std::size_t fin = atributos.find(comilla, i + 1);
    if (fin == std::string_view::npos) break;
    if (clave == nombre) return decodificarEntidades(std::string(atributos.substr(i + 1, fin - i - 1)));
    // Going on after the closing quotation mark keeps words inside a value from being taken for
    // attribute names.
    i = fin + 1;
  }
  return std::nullopt;
}

// The concatenated texts of every `t` element until the closing tag named `hasta`.
std::string textosHasta(Lector& lector, std::string_view hasta) {
  std::string r;
  int enT = 0;
  std::string_view texto;
  while (auto e = lector.siguiente(&texto)) {
    // texto is what came before this tag, so it is added before enT changes: at the closing tag of
    // a t element the counter is still 1. A text split into several formatted runs is joined this
    // way.
    if (enT > 0) r += decodificarEntidades(std::string(texto));
    if (e->nombre == "#cdata") {
      if (enT > 0) r += lector.cdata();
      continue;
    }
    if (e->nombre == "t") {
      if (e->tipo == Etiqueta::Apertura) ++enT;
      else if (e->tipo == Etiqueta::Cierre && enT > 0) --enT;
    } else if (e->tipo == Etiqueta::Cierre && e->nombre == hasta) {
      // The scanner is left just past the closing tag, where the loop of textosCompartidos goes on
      // with the next element.
      break;
    }
  }
  return r;
}

std::vector<std::string> textosCompartidos(std::string_view xml) {
  std::vector<std::string> r;
  Lector lector(xml);
  while (auto e = lector.siguiente()) {
    if (e->nombre != "si") continue;
    // Cells refer to these texts by position, so an empty entry must take its place or the later
    // ones would shift.
    if (e->tipo == Etiqueta::Vacia) r.emplace_back();
    else if (e->tipo == Etiqueta::Apertura) r.push_back(textosHasta(lector, "si"));
  }
  return r;
}

std::vector<std::vector<std::string>> filasDeHoja(std::string_view xml, const std::vector<std::string>& compartidos) {
  std::vector<std::vector<std::string>> filas;
  Lector lector(xml);
  // Points into filas, whose growth may move the rows, so it is set again after each new one. It
  // is null outside a row, and poner then drops the cell.
  std::vector<std::string>* fila = nullptr;
  auto poner = [&](std::optional<std::string> ref, std::string valor) {
    if (!fila) return;
    const int col = ref ? columnaDeReferencia(*ref) : -1;
    // A cell without a usable reference goes after the last one placed. With A1 followed by C1 the
    // row grows to three cells and B stays empty.
    const std::size_t donde = col >= 0 ? static_cast<std::size_t>(col) : fila->size();
    // A reference beyond the widest sheet a spreadsheet program allows is damage, not a
    // reason to allocate millions of empty cells.
    if (donde >= 16384) return;
    if (fila->size() <= donde) fila->resize(donde + 1);
    (*fila)[donde] = std::move(valor);
  };
  while (auto e = lector.siguiente()) {
    if (e->nombre == "row") {
      if (e->tipo == Etiqueta::Cierre) {
        fila = nullptr;
      } else {
        filas.emplace_back();
        fila = &filas.back();
        // An empty row keeps its place in the result but takes no cells.
        if (e->tipo == Etiqueta::Vacia) fila = nullptr;
      }
      continue;
    }
    if (e->nombre != "c" || e->tipo == Etiqueta::Cierre) continue;
    const auto ref = atributo(e->atributos, "r");
    const std::string tipo = atributo(e->atributos, "t").value_or("");
    if (e->tipo == Etiqueta::Vacia) {
      poner(ref, "");
      continue;
    }
    // The cell's content up to </c>: its v text, or the t texts of an inline string.
    std::optional<std::string> valor;
    std::string enLinea;
    bool enV = false, enT = false, hayEnLinea = false;
    std::string_view texto;
    while (auto d = lector.siguiente(&texto)) {
      // The flags still describe the place before this tag, which is where texto was read, so they
      // are used first and updated below. The v text is gathered undecoded, because it may be an
      // index or a flag and not words.
      if (enV) valor = valor.value_or("") + std::string(texto);
      if (enT) enLinea += decodificarEntidades(std::string(texto));
      if (d->nombre == "#cdata") {
        if (enV) valor = valor.value_or("") + std::string(lector.cdata());
        if (enT) enLinea += lector.cdata();
        continue;
      }
      if (d->nombre == "v") {
        enV = d->tipo == Etiqueta::Apertura;
        // An empty v element leaves an empty value instead of none, a difference the boolean case
        // below depends on.
        if (d->tipo != Etiqueta::Cierre && !valor) valor = "";
      } else if (d->nombre == "t") {
        enT = d->tipo == Etiqueta::Apertura;
        hayEnLinea = true;
      } else if (d->nombre == "c" && d->tipo == Etiqueta::Cierre) {
        break;
      }
    }
    std::string celda;
    if (tipo == "s") {
      if (valor) {
        char* fin = nullptr;
        const std::string v = recortar(*valor);
        const long i = std::strtol(v.c_str(), &fin, 10);
        // The whole text must be a number within the list; otherwise the cell stays empty.
        if (!v.empty() && *fin == '\0' && i >= 0 && static_cast<std::size_t>(i) < compartidos.size()) celda = compartidos[i];
      }
    } else if (tipo == "inlineStr") {
      celda = hayEnLinea ? enLinea : "";
    } else if (tipo == "b") {
      celda = valor && recortar(*valor) == "1" ? "VERDADERO" : "FALSO";
      // A boolean cell without a v element is blank and not false.
      if (!valor) celda = "";
    } else if (valor) {
      // Numbers are kept as stored, so a date cell arrives as its serial, a form
      // leerFechaImportada can read.
      celda = decodificarEntidades(*valor);
    }
    poner(ref, std::move(celda));
  }
  return filas;
}

std::string minusculasAscii(std::string t) {
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return t;
}

}  // namespace

bool esParteDeLibro(std::string ruta) {
  if (ruta == "xl/workbook.xml" || ruta == "xl/_rels/workbook.xml.rels" || ruta == "xl/sharedStrings.xml") return true;
  const std::string carpeta = "xl/worksheets/";
  // The extra 4 demands a name before ".xml", and the search for "/" leaves out subfolders of the
  // worksheets folder.
  return ruta.starts_with(carpeta) && ruta.size() > carpeta.size() + 4 && ruta.ends_with(".xml") &&
         ruta.find('/', carpeta.size()) == std::string::npos;
}

std::string decodificarEntidades(std::string texto) {
  if (texto.find('&') == std::string::npos) return texto;
  // Numeric character references.
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // Numeric references are decoded before the named ones, so "&amp;#65;" ends as the text
    // "&#65;" and not as "A".
    if (texto.compare(i, 2, "&#") == 0) {
      const bool hexa = i + 2 < texto.size() && (texto[i + 2] == 'x' || texto[i + 2] == 'X');
      std::size_t k = i + (hexa ? 3 : 2);
      const std::size_t inicio = k;
      while (k < texto.size() && (hexa ? std::isxdigit(static_cast<unsigned char>(texto[k])) : std::isdigit(static_cast<unsigned char>(texto[k])))) ++k;
      // Eight hexadecimal digits fit in 32 bits, so strtoul cannot overflow. A longer or
      // unfinished reference is copied as it stands.
      if (k > inicio && k < texto.size() && texto[k] == ';' && k - inicio <= 8) {
        const unsigned long punto = std::strtoul(texto.substr(inicio, k - inicio).c_str(), nullptr, hexa ? 16 : 10);
        // Surrogates and numbers above U+10FFFF are not characters and become U+FFFD.
        agregarUtf8(r, punto <= 0x10FFFF && !(punto >= 0xD800 && punto <= 0xDFFF) ? static_cast<char32_t>(punto) : 0xFFFD);
        // k is at the semicolon; the loop's own increment steps past it.
        i = k;
        continue;
      }
    }
    r += texto[i];
  }
  // Then the named ones, &amp; last so "&amp;lt;" stays "&lt;".
  const auto reemplazar = [](std::string& t, std::string_view de, std::string_view por) {
    std::string s;
    s.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
      if (t.compare(i, de.size(), de) == 0) {
        s += por;
        i += de.size();
      } else {
        s += t[i++];
      }
    }
    t = std::move(s);
  };
  for (auto [de, por] : {std::pair<std::string_view, std::string_view>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                         {"&apos;", "'"}, {"&amp;", "&"}})
    if (r.find(de) != std::string::npos) reemplazar(r, de, por);
  return r;
}

int columnaDeReferencia(std::string referencia) {
  long col = 0;
  std::size_t i = 0;
  for (; i < referencia.size(); ++i) {
    char c = referencia[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c < 'A' || c > 'Z') break;
    // Letters count from 1 to 26 in base 26: "AA" is 1 * 26 + 1 = 27, so its index is 26, and "B7"
    // gives 1. A reference that starts with no letter gives -1.
    col = col * 26 + (c - 'A' + 1);
    // Stopping here keeps a long run of letters from overflowing; the value is past the limit in
    // filasDeHoja, which drops the cell.
    if (col > 1'000'000) return 1'000'000;
  }
  return i == 0 ? -1 : static_cast<int>(col - 1);
}

std::vector<std::vector<std::string>> filasDeLibro(std::map<std::string, std::string> partes) {
  // The first sheet of the workbook, through its relationship.
  std::optional<std::string> parte;
  if (auto libro = partes.find("xl/workbook.xml"); libro != partes.end()) {
    Lector lector(libro->second);
    std::optional<std::string> id;
    while (auto e = lector.siguiente())
      if (e->nombre == "sheet" && e->tipo != Etiqueta::Cierre) {
        id = atributo(e->atributos, "r:id");
        break;
      }
    auto rels = partes.find("xl/_rels/workbook.xml.rels");
    if (id && rels != partes.end()) {
      Lector l(rels->second);
      while (auto e = l.siguiente()) {
        // An element without an Id yields no value, which differs from id, so it is passed over
        // too.
        if (e->nombre != "Relationship" || e->tipo == Etiqueta::Cierre || atributo(e->atributos, "Id") != id) continue;
        std::string destino = atributo(e->atributos, "Target").value_or("");
        // A target with a leading slash counts from the root of the package; the others are
        // relative to xl/, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        if (destino.starts_with("/")) destino.erase(0, 1);
        else {
          if (destino.starts_with("./")) destino.erase(0, 2);
          destino = "xl/" + destino;
        }
        parte = destino;
        break;
      }
    }
  }
  auto hoja = parte ? partes.find(*parte) : partes.end();
  // When the relationship leads nowhere, the first worksheet part in the map's text order is used,
  // where "sheet10.xml" comes before "sheet2.xml".
  if (hoja == partes.end())
    for (auto it = partes.begin(); it != partes.end(); ++it)
      if (it->first.starts_with("xl/worksheets/")) {
        hoja = it;
        break;
      }
  if (hoja == partes.end()) throw std::runtime_error("El Excel no tiene hojas.");
  std::vector<std::string> compartidos;
  // This part is optional; without it the list is empty and cells that point to shared texts come
  // out blank.
  if (auto s = partes.find("xl/sharedStrings.xml"); s != partes.end()) compartidos = textosCompartidos(s->second);
  return filasDeHoja(hoja->second, compartidos);
}

std::string formaArchivoClientes(std::string nombre, bool esZip) {
  const std::string n = minusculasAscii(nombre);
  // Zip content decides over the name: "clientes.csv" with esZip is read as a workbook, while an
  // .xlsx name without it is refused.
  if (n.ends_with(".xlsx") || esZip) {
    if (!esZip) throw std::runtime_error("El archivo no es un Excel válido.");
    return "libro";
  }
  // Reached just for content that is not a zip. Names with other extensions, or none, are taken as
  // CSV.
  if (n.ends_with(".xls"))
    throw std::runtime_error("Ese es un Excel viejo (.xls). Ábrelo en Excel y guárdalo como \"Libro de Excel (.xlsx)\".");
  return "csv";
}

}  // namespace nucleo
