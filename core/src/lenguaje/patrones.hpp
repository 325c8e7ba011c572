#pragma once
// Word patterns over a normalised question. A pattern is written as pieces separated by
// " … " that must appear in that order ("followed later by"); each piece is a small
// ECMAScript regular expression. Matching piece by piece keeps every regular expression
// short, so no search ever walks the whole question recursively.
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

namespace nucleo {

class Patron {
 public:
  explicit Patron(const std::string& texto);
  bool hay(const std::string& pregunta) const;

 private:
  std::vector<std::regex> piezas_;
};

// Any of several patterns.
class Patrones {
 public:
  Patrones(std::initializer_list<const char*> textos);
  bool hay(const std::string& pregunta) const;
  bool vacio() const { return patrones_.empty(); }

 private:
  std::vector<Patron> patrones_;
};

}  // namespace nucleo
