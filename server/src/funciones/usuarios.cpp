#include "servicio.hpp"
namespace nube { void instalarRutasFunciones(Servicio&) {} }
