/*
 * Builds the single top-level GTK window from WindowSettings and puts a web view in it that shares
 * the given web context and user content manager. It then loads the start path on the content
 * origin. The GTK destroy signal clears the widget pointers and runs the close callback. That lets
 * the destructor, Present and the set_focus command tell whether the window still exists.
 */
#include "window/main_window.h"

#include <gdk/gdkx.h>

#include <string>

#include "content/content_origin.h"

namespace zorvane::window {
namespace {

WebKitSettings* ViewSettings(const app::WindowSettings& settings) {
  WebKitSettings* view_settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(view_settings, settings.developer_tools);
  webkit_settings_set_enable_javascript(view_settings, TRUE);
  webkit_settings_set_javascript_can_access_clipboard(view_settings, TRUE);
  // With debug logging on (G_MESSAGES_DEBUG), the page's console joins the log on stdout.
  webkit_settings_set_enable_write_console_messages_to_stdout(
      view_settings, !g_log_writer_default_would_drop(G_LOG_LEVEL_DEBUG, G_LOG_DOMAIN));
  return view_settings;
}

}  // namespace

MainWindow::MainWindow(const app::WindowSettings& settings, WebKitWebContext* context,
                       WebKitUserContentManager* user_content, std::function<void()> on_closed)
    : label_(settings.label), on_closed_(std::move(on_closed)) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_default_size(window, settings.width, settings.height);
  gtk_window_set_position(window, settings.center ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_resizable(window, settings.resizable);
  gtk_window_set_deletable(window, settings.closable);
  gtk_window_set_decorated(window, settings.decorations);
  gtk_window_set_keep_above(window, settings.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, settings.skip_taskbar);
  gtk_window_set_accept_focus(window, settings.focus);
  if (settings.maximized) gtk_window_maximize(window);
  if (settings.fullscreen) gtk_window_fullscreen(window);

  WebKitSettings* view_settings = ViewSettings(settings);
  web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                           user_content, "settings", view_settings, nullptr));
  // The web view holds its own reference to the settings, so the one from webkit_settings_new is
  // dropped here.
  g_object_unref(view_settings);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(&MainWindow::OnDestroy), this);

  std::string start_url = content::kContentStartUrl;
  start_url += settings.start_path.starts_with('/') ? settings.start_path.substr(1) : settings.start_path;
  webkit_web_view_load_uri(web_view_, start_url.c_str());
  if (settings.visible) gtk_widget_show_all(window_);
  if (settings.visible && settings.focus) gtk_widget_grab_focus(GTK_WIDGET(web_view_));
}

MainWindow::~MainWindow() {
  if (window_) {
    // Disconnecting first keeps OnDestroy, and with it `on_closed_`, from running while this
    // object is itself being destroyed.
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
}

void MainWindow::OnDestroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  // GTK is destroying the widgets, so the pointers are cleared and no later call touches them.
  window->window_ = nullptr;
  window->web_view_ = nullptr;
  window->on_closed_();
}

void MainWindow::Present() {
  if (!window_) return;
  GdkWindow* surface = gtk_widget_get_window(window_);
  // On X11 the server's current time is passed as the timestamp. On other backends, or before the
  // window is realized, GDK_CURRENT_TIME is used instead.
  const guint32 time = surface && GDK_IS_X11_WINDOW(surface) ? gdk_x11_get_server_time(surface) : GDK_CURRENT_TIME;
  gtk_window_present_with_time(GTK_WINDOW(window_), time);
}

void MainWindow::RegisterCommands(bridge::CommandRouter& router) {
  router.Add("window", "set_focus", [this](const boost::json::object& args) {
    // A call without a label applies to this window. Only a label that differs from this window's
    // yields an error.
    const auto* label = bridge::TextArgument(args, "label");
    if (label && *label != label_) return bridge::CommandResult::Error("there is no window " + std::string(*label));
    Present();
    return bridge::CommandResult::Ok();
  });
}

}  // namespace zorvane::window
