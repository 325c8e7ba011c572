#include "servicio.hpp"
namespace nube { void instalarRutasTablas(Servicio&) {} }
