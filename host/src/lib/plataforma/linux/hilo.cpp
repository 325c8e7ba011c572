/*
 * Runs a task to its end on a new thread with the requested stack size while the caller waits, and
 * hands an exception from the task back to the caller.
 */
#include "errores.hpp"
#include "plataforma/plataforma.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>

namespace tandara {

void ejecutarEnHiloConPila(const std::function<void()>& tarea, std::size_t bytesDePila) {
  // Lives on the caller's stack, which works because pthread_join returns before this function
  // does.
  struct Encargo {
    const std::function<void()>* tarea;
    std::exception_ptr error;
  } encargo{&tarea, nullptr};
  pthread_attr_t atributos;
  pthread_attr_init(&atributos);
  if (int e = pthread_attr_setstacksize(&atributos, bytesDePila); e != 0) {
    pthread_attr_destroy(&atributos);
    throw FallaDelSistema(std::strerror(e));
  }
  pthread_t hilo;
  const int e = pthread_create(
      &hilo, &atributos,
      [](void* datos) -> void* {
        auto* encargo = static_cast<Encargo*>(datos);
        // An exception must not escape the thread's start function, as that would end the whole
        // program.
        try {
          (*encargo->tarea)();
        } catch (...) {
          encargo->error = std::current_exception();
        }
        return nullptr;
      },
      &encargo);
  pthread_attr_destroy(&atributos);
  // Tested before the join, since hilo holds no valid thread when creation failed.
  if (e != 0) throw FallaDelSistema(std::strerror(e));
  pthread_join(hilo, nullptr);
  if (encargo.error) std::rethrow_exception(encargo.error);
}

}  // namespace tandara
