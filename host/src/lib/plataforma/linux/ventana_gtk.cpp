// The window on Linux: GTK 3 with a WebKitGTK 4.1 web view. The interface is served through
// the tandara:// scheme, registered secure and CORS-enabled so the page keeps local storage,
// has crypto.randomUUID and may call the embedded service on loopback.
#include "errores.hpp"
#include "plataforma/ventana.hpp"
#include "puente/guion_puente.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <iostream>
#include <memory>

namespace tandara {
namespace {

bool esDeLaInterfaz(const char* uri) {
  return uri && g_str_has_prefix(uri, (std::string(ORIGEN) + "/").c_str());
}

// Schemes a frame may load without leaving the program (printing frames, blobs).
bool esLocal(const char* uri) {
  return esDeLaInterfaz(uri) || g_str_has_prefix(uri, "about:") || g_str_has_prefix(uri, "blob:") ||
         g_str_has_prefix(uri, "data:");
}

// GTK and WebKit call back into static methods that get this object as a plain pointer, so it must
// stay at one address from construir() until the main loop ends. ejecutarVentana ensures that by
// keeping it as a local around gtk_main().
class VentanaGtk : public Ventana {
 public:
  explicit VentanaGtk(const ConfiguracionDeVentana& c) : config_(c) {}

  void construir();

  void evaluar(const std::string& cuerpo, std::function<void(bool, std::string)> alTerminar) override {
    // The call below returns before the script has run, and a C callback carries a single pointer,
    // so the function moves to the heap. The completion lambda puts it back in a unique_ptr, which
    // frees it on both the error and the success path.
    auto* pendiente = new std::function<void(bool, std::string)>(std::move(alTerminar));
    webkit_web_view_call_async_javascript_function(
        vista_, cuerpo.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* fuente, GAsyncResult* resultado, gpointer datos) {
          std::unique_ptr<std::function<void(bool, std::string)>> f(static_cast<std::function<void(bool, std::string)>*>(datos));
          GError* error = nullptr;
          JSCValue* valor = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(fuente), resultado, &error);
          // No value means the script threw or could not run; the GError then holds the message
          // that goes to the caller with false.
          if (!valor) {
            std::string mensaje = error ? error->message : "error";
            g_clear_error(&error);
            (*f)(false, mensaje);
            return;
          }
          std::string json = "null";
          // undefined has no JSON form, so a script that returns nothing is reported as success
          // with "null".
          if (!jsc_value_is_undefined(valor)) {
            gchar* texto = jsc_value_to_json(valor, 0);
            if (texto) json = texto;
            g_free(texto);
          }
          g_object_unref(valor);
          (*f)(true, json);
        },
        pendiente);
  }

  // Takes the same path as the user closing the window: the widget is destroyed, and its "destroy"
  // signal ends gtk_main().
  void cerrar() override { gtk_window_close(GTK_WINDOW(ventana_)); }

 private:
  static void servir(WebKitURISchemeRequest* pedido, gpointer datos);
  static gboolean mensajeConRespuesta(WebKitUserContentManager*, JSCValue* mensaje, WebKitScriptMessageReply* respuesta,
                                      gpointer datos);
  static gboolean decidir(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType tipo, gpointer datos);
  static void alCambiarCarga(WebKitWebView*, WebKitLoadEvent evento, gpointer datos);
  static gboolean alPedirPermiso(WebKitWebView* vista, WebKitPermissionRequest* pedido, gpointer);
  static void alTerminarProceso(WebKitWebView*, WebKitWebProcessTerminationReason razon, gpointer datos);

  // Goes through the same handler as the page's own commands, so the opener's rule applies to
  // links too. The handler's answer is dropped, because no script waits for it.
  void abrirFuera(const char* uri) {
    if (config_.atender) config_.atender(COMANDO_ABRIDOR, nucleo::Json{{"url", uri}});
  }

  // A reference, not a copy: the configuration has to outlive the window, since the callbacks read
  // it for as long as the loop runs.
  const ConfiguracionDeVentana& config_;
  GtkWidget* ventana_ = nullptr;
  WebKitWebView* vista_ = nullptr;
  // Becomes true at the first finished load and stays so. It keeps alCargar to one call and tells
  // alTerminarProceso whether a reload makes sense.
  bool cargada_ = false;
};

void VentanaGtk::servir(WebKitURISchemeRequest* pedido, gpointer datos) {
  auto* self = static_cast<VentanaGtk*>(datos);
  const char* ruta = webkit_uri_scheme_request_get_path(pedido);
  auto archivo = servirArchivo(self->config_.archivos, ruta ? ruta : "/");
  if (!archivo) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Faltan los archivos de la interfaz.");
    webkit_uri_scheme_request_finish_error(pedido, error);
    g_error_free(error);
    return;
  }
  const gsize tamano = archivo->contenido.size();
  // g_bytes_new copies the content. WebKit may read the stream after this method has returned,
  // when archivo no longer exists.
  GBytes* bytes = g_bytes_new(archivo->contenido.data(), tamano);
  GInputStream* flujo = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* respuesta = webkit_uri_scheme_response_new(flujo, static_cast<gint64>(tamano));
  webkit_uri_scheme_response_set_content_type(respuesta, archivo->tipo.c_str());
  // Without headers fetch() would see no content type at all.
  webkit_uri_scheme_response_set_status(respuesta, 200, nullptr);
  SoupMessageHeaders* cabeceras = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(cabeceras, "Content-Type", archivo->tipo.c_str());
  soup_message_headers_append(cabeceras, "Cache-Control", "no-cache");
  // The response takes ownership of the headers here, which is why cabeceras is not released with
  // the other objects below.
  webkit_uri_scheme_response_set_http_headers(respuesta, cabeceras);
  webkit_uri_scheme_request_finish_with_response(pedido, respuesta);
  g_object_unref(respuesta);
  g_object_unref(flujo);
  g_bytes_unref(bytes);
}

// The page sends JSON text such as {"comando":"x","argumentos":{}} and gets JSON text back:
// {"ok":true,"valor":...} or {"ok":false,"mensaje":...}. Refusals and malformed requests are
// answered in the same form, so the page's promise settles in every branch.
gboolean VentanaGtk::mensajeConRespuesta(WebKitUserContentManager*, JSCValue* mensaje, WebKitScriptMessageReply* respuesta,
                                         gpointer datos) {
  auto* self = static_cast<VentanaGtk*>(datos);
  Respuesta r;
  // Only the interface itself may reach the commands, never a page of another origin.
  if (!esDeLaInterfaz(webkit_web_view_get_uri(self->vista_))) {
    r.mensaje = "Esta página no puede usar los comandos del programa.";
  } else {
    gchar* texto = jsc_value_to_string(mensaje);
    // With exceptions turned off, bad text gives a discarded value, which fails the is_object()
    // test below instead of throwing through WebKit's C code.
    auto pedido = nucleo::Json::parse(texto ? texto : "", nullptr, false);
    g_free(texto);
    if (!pedido.is_object() || !pedido.contains("comando") || !pedido["comando"].is_string()) {
      r.mensaje = "Pedido no válido para el programa.";
    } else {
      // A command without arguments is valid and reaches the handler with an empty object.
      auto argumentos = pedido.value("argumentos", nucleo::Json::object());
      desempacarBytes(argumentos);
      r = self->config_.atender(pedido["comando"].get<std::string>(), argumentos);
    }
  }
  nucleo::Json salida = r.ok ? nucleo::Json{{"ok", true}, {"valor", r.valor}}
                             : nucleo::Json{{"ok", false}, {"mensaje", r.mensaje}};
  // The replace handler puts U+FFFD where a string is not valid UTF-8, for instance in a system
  // message; the default handler would throw here.
  JSCValue* valor = jsc_value_new_string(jsc_value_get_context(mensaje), salida.dump(-1, ' ', false, nucleo::Json::error_handler_t::replace).c_str());
  webkit_script_message_reply_return_value(respuesta, valor);
  g_object_unref(valor);
  // TRUE tells WebKit that this handler has taken charge of the reply.
  return TRUE;
}

// Returning FALSE leaves the decision to WebKit's default, as for response checks; TRUE means it
// was taken here. So "about:blank" loads in place, while an https link is ignored in the view and
// handed to abrirFuera.
gboolean VentanaGtk::decidir(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType tipo, gpointer datos) {
  auto* self = static_cast<VentanaGtk*>(datos);
  if (tipo != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && tipo != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* accion = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(accion));
  // Only a navigation may be accepted. A request for a new window falls through even when its
  // address is local, so no second window opens.
  if (tipo == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && esLocal(uri)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // The window never leaves the interface: other pages open in the system's browser, and the
  // opener's own rule decides which addresses may go out at all.
  webkit_policy_decision_ignore(decision);
  if (uri) self->abrirFuera(uri);
  return TRUE;
}

void VentanaGtk::alCambiarCarga(WebKitWebView*, WebKitLoadEvent evento, gpointer datos) {
  auto* self = static_cast<VentanaGtk*>(datos);
  if (evento != WEBKIT_LOAD_FINISHED || self->cargada_) return;
  // Set before the callback runs, so later loads, such as the reload after a lost web process, do
  // not call alCargar again.
  self->cargada_ = true;
  if (self->config_.alCargar) self->config_.alCargar(*self);
}

// The interface's photo dialog uses the camera and its copy buttons the clipboard; nothing else
// is granted, and nothing to another origin.
gboolean VentanaGtk::alPedirPermiso(WebKitWebView* vista, WebKitPermissionRequest* pedido, gpointer) {
  const bool propio = esDeLaInterfaz(webkit_web_view_get_uri(vista));
  // Screen capture arrives as the same request type as the camera, so it has to be told apart and
  // left out explicitly.
  const bool camara = WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(pedido) &&
                      !webkit_user_media_permission_is_for_display_device(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(pedido));
  const bool aceptable = camara || WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(pedido) ||
                         WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(pedido);
  if (propio && aceptable) {
    webkit_permission_request_allow(pedido);
  } else {
    webkit_permission_request_deny(pedido);
  }
  return TRUE;
}

// Before the first load a reload could fail the same way over and over, so the program ends with
// status 1. Afterwards the page is known to have worked once and is simply loaded again.
void VentanaGtk::alTerminarProceso(WebKitWebView* vista, WebKitWebProcessTerminationReason, gpointer datos) {
  auto* self = static_cast<VentanaGtk*>(datos);
  if (!self->cargada_) {
    std::cerr << "tandara: la vista web terminó antes de mostrar la interfaz.\n";
    std::exit(1);
  }
  webkit_web_view_reload(vista);
}

// Decodes the image bytes and returns a reference the caller must release, or null when the bytes
// are empty or cannot be decoded.
GdkPixbuf* imagenDe(const std::string& png) {
  if (png.empty()) return nullptr;
  GdkPixbufLoader* lector = gdk_pixbuf_loader_new();
  GdkPixbuf* imagen = nullptr;
  if (gdk_pixbuf_loader_write(lector, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr) &&
      gdk_pixbuf_loader_close(lector, nullptr)) {
    // The loader owns the pixbuf, so an extra reference is taken before the loader is released;
    // without it the image would go away with the loader.
    imagen = gdk_pixbuf_loader_get_pixbuf(lector);
    if (imagen) g_object_ref(imagen);
  }
  g_object_unref(lector);
  return imagen;
}

// The order matters: the scheme and the message channel have to exist before the view, the signals
// before the load, and the load comes last. Any step that fails throws, and the window is never
// shown.
void VentanaGtk::construir() {
  // GTK derives the window class from the program name while it starts, so this has to come before
  // gtk_init_check.
  if (!config_.idAplicacion.empty()) g_set_prgname(config_.idAplicacion.c_str());
  g_set_application_name(config_.titulo.c_str());
  // Unlike gtk_init, this variant reports a missing display instead of ending the process, which
  // lets the caller show the failure.
  if (!gtk_init_check(nullptr, nullptr)) throw FallaDelSistema("no hay una pantalla disponible (DISPLAY)");

  auto* datos = webkit_website_data_manager_new("base-data-directory", config_.carpetaDePerfil.c_str(),
                                                "base-cache-directory", config_.carpetaDeCache.c_str(), nullptr);
  WebKitWebContext* contexto = webkit_web_context_new_with_website_data_manager(datos);
  g_object_unref(datos);
  if (!contexto) throw FallaDelSistema("no se pudo crear el contexto de la vista web");
  auto* seguridad = webkit_web_context_get_security_manager(contexto);
  webkit_security_manager_register_uri_scheme_as_secure(seguridad, ESQUEMA);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(seguridad, ESQUEMA);
  webkit_web_context_register_uri_scheme(contexto, ESQUEMA, &VentanaGtk::servir, this, nullptr);

  WebKitUserContentManager* contenido = webkit_user_content_manager_new();
  // The bridge script goes only into the top frame of pages of the interface; frames and other
  // origins never receive it.
  const char* permitidos[] = {"tandara://app/*", nullptr};
  WebKitUserScript* guion = webkit_user_script_new(config_.guionPuente.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, permitidos, nullptr);
  webkit_user_content_manager_add_script(contenido, guion);
  webkit_user_script_unref(guion);
  // Connected before the handler is registered, so no message can arrive unheard. The detail after
  // "::" must equal the name registered below.
  g_signal_connect(contenido, "script-message-with-reply-received::tandara", G_CALLBACK(&VentanaGtk::mensajeConRespuesta), this);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(contenido, "tandara", nullptr))
    throw FallaDelSistema("no se pudo abrir el canal entre la página y el programa");

  // The view keeps its own references to the context and the content manager, so the local ones
  // are dropped right after.
  vista_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto, "user-content-manager", contenido, nullptr));
  g_object_unref(contenido);
  g_object_unref(contexto);
  if (!vista_) throw FallaDelSistema("no se pudo crear la vista web");
  g_signal_connect(vista_, "decide-policy", G_CALLBACK(&VentanaGtk::decidir), this);
  g_signal_connect(vista_, "load-changed", G_CALLBACK(&VentanaGtk::alCambiarCarga), this);
  g_signal_connect(vista_, "permission-request", G_CALLBACK(&VentanaGtk::alPedirPermiso), this);
  // The settings belong to the view and are not released here. Turning on media streams only
  // offers the camera to the page; each use still goes through alPedirPermiso.
  WebKitSettings* ajustes = webkit_web_view_get_settings(vista_);
  webkit_settings_set_enable_media_stream(ajustes, TRUE);
  webkit_settings_set_javascript_can_access_clipboard(ajustes, TRUE);
  webkit_settings_set_enable_developer_extras(ajustes, FALSE);
  g_signal_connect(vista_, "web-process-terminated", G_CALLBACK(&VentanaGtk::alTerminarProceso), this);

  ventana_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!ventana_) throw FallaDelSistema("no se pudo crear la ventana");
  gtk_widget_set_name(ventana_, config_.etiqueta.c_str());
  gtk_window_set_role(GTK_WINDOW(ventana_), config_.etiqueta.c_str());
  gtk_window_set_title(GTK_WINDOW(ventana_), config_.titulo.c_str());
  gtk_window_set_default_size(GTK_WINDOW(ventana_), config_.ancho, config_.alto);
  // Only the minimum fields count, because GDK_HINT_MIN_SIZE is the one flag passed; the defaults
  // give 360 by 600.
  GdkGeometry minimo{};
  minimo.min_width = config_.anchoMinimo;
  minimo.min_height = config_.altoMinimo;
  gtk_window_set_geometry_hints(GTK_WINDOW(ventana_), nullptr, &minimo, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(GTK_WINDOW(ventana_), TRUE);
  if (GdkPixbuf* icono = imagenDe(config_.iconoPng)) {
    gtk_window_set_icon(GTK_WINDOW(ventana_), icono);
    gtk_window_set_default_icon(icono);
    g_object_unref(icono);
  }
  // Ends gtk_main(), whichever way the window was closed, and so lets ejecutarVentana return.
  g_signal_connect(ventana_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // Ctrl+C in a terminal or a session logout closes the window like the user would, so the
  // embedded service still stops in order.
  for (int senal : {SIGINT, SIGTERM, SIGHUP})
    g_unix_signal_add(senal, [](gpointer datos) -> gboolean {
      // GLib runs this from the main loop and not inside the signal handler, so calling GTK is
      // allowed. The source removes itself after its first run.
      gtk_window_close(GTK_WINDOW(static_cast<VentanaGtk*>(datos)->ventana_));
      return G_SOURCE_REMOVE;
    }, this);
  gtk_container_add(GTK_CONTAINER(ventana_), GTK_WIDGET(vista_));
  gtk_widget_show_all(ventana_);

  webkit_web_view_load_uri(vista_, (std::string(ORIGEN) + config_.primeraPagina).c_str());
}

}  // namespace

// Blocks until the window is destroyed. An exception from construir() passes to the caller before
// the loop starts.
void ejecutarVentana(const ConfiguracionDeVentana& configuracion) {
  VentanaGtk ventana(configuracion);
  ventana.construir();
  gtk_main();
}

}  // namespace tandara
