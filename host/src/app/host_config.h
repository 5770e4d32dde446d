// The host configuration: everything the program is set up with, fixed at build time.
#pragma once

#include <string>
#include <vector>

#include "bridge/capability.h"
#include "content/content_table.h"

namespace zorvane::app {

// The main window's settings.
struct WindowSettings {
  std::string label;
  std::string title;
  std::string start_path;  // on the content origin
  int width = 0;           // logical pixels
  int height = 0;
  bool center = false;
  bool resizable = true;
  bool closable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  bool fullscreen = false;
  bool maximized = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool developer_tools = false;
  bool incognito = false;  // true: the web view keeps no storage between runs
};

// The updater component's settings, read by the updater.
struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string public_key;  // Base64 of a minisign public-key file
};

struct HostConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string package_name;
  std::vector<WindowSettings> windows;
  std::vector<std::string> deep_link_schemes;
  UpdaterSettings updater;
  const content::Table* content = nullptr;
  const bridge::Capability* main_window_capability = nullptr;
};

// Builds the configuration from the build settings, the embedded content and the grant.
HostConfig BuildHostConfig();

}  // namespace zorvane::app
