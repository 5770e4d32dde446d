// The program's one window: a GTK window holding the web view that shows the interface.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "app/host_config.h"
#include "bridge/command_router.h"

namespace zorvane::window {

class MainWindow {
 public:
  // Creates the window with `settings`, its web view in `context` with `user_content`, and
  // starts loading the settings' start path on the content origin. `on_closed` runs once the
  // window is gone.
  MainWindow(const app::WindowSettings& settings, WebKitWebContext* context, WebKitUserContentManager* user_content,
             std::function<void()> on_closed);
  ~MainWindow();

  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  WebKitWebView* web_view() const { return web_view_; }

  // Brings the window to the front and gives it the keyboard focus.
  void Present();

  // Adds "plugin:window|set_focus" for this window's label.
  void RegisterCommands(bridge::CommandRouter& router);

 private:
  static void OnDestroy(GtkWidget*, gpointer self);

  std::string label_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  std::function<void()> on_closed_;
};

}  // namespace zorvane::window
