#include "servicio.hpp"
namespace nube { void instalarRutasAuth(Servicio&) {} }
