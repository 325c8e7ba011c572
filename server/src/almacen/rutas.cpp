#include "servicio.hpp"
namespace nube { void instalarRutasAlmacen(Servicio&) {} }
