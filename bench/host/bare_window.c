// bare-webkit-window FOLDER URL: the baseline of the host benchmark. The least a WebKitGTK
// program needs to show the interface: one window with a web view that loads URL, with FOLDER's
// files served under the custom scheme "bench" (unknown paths get the start page).
#include <string.h>
#include <webkit2/webkit2.h>

static const char* folder;

static const char* TypeOf(const char* path) {
  const char* dot = strrchr(path, '.');
  if (!dot) return NULL;
  if (!strcmp(dot, ".html")) return "text/html";
  if (!strcmp(dot, ".js")) return "text/javascript";
  if (!strcmp(dot, ".css")) return "text/css";
  if (!strcmp(dot, ".json")) return "application/json";
  return NULL;  // WebKit sniffs the rest
}

static void Serve(WebKitURISchemeRequest* request, gpointer unused) {
  (void)unused;
  char* path = g_uri_unescape_string(webkit_uri_scheme_request_get_path(request), NULL);
  char* file = g_build_filename(folder, path, NULL);
  if (!g_file_test(file, G_FILE_TEST_IS_REGULAR)) {
    g_free(file);
    file = g_build_filename(folder, "index.html", NULL);
  }
  gchar* contents = NULL;
  gsize length = 0;
  GError* error = NULL;
  if (g_file_get_contents(file, &contents, &length, &error)) {
    GInputStream* stream = g_memory_input_stream_new_from_data(contents, (gssize)length, g_free);
    webkit_uri_scheme_request_finish(request, stream, (gint64)length, TypeOf(file));
    g_object_unref(stream);
  } else {
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  }
  g_free(file);
  g_free(path);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 3) return 2;
  folder = argv[1];
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "bench", Serve, NULL, NULL);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "bench");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bench");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare window");
  gtk_window_set_default_size(GTK_WINDOW(window), 1024, 800);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[2]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
