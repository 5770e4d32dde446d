/*
 * Assembles the fixed host configuration from build settings: one 1024×800 window labelled "main",
 * the "zorvane" deep-link scheme and one updater endpoint. It also holds pointers to the embedded
 * content table and the main window capability, which Application dereferences.
 */
#include "app/host_config.h"

#include "app/build_settings.h"

namespace zorvane::app {

HostConfig BuildHostConfig() {
  WindowSettings main;
  main.label = "main";
  main.title = build_settings::kProductName;
  main.start_path = "/";
  main.width = 1024;
  main.height = 800;

  HostConfig config;
  config.product_name = build_settings::kProductName;
  config.version = build_settings::kVersion;
  config.identifier = build_settings::kIdentifier;
  config.package_name = build_settings::kPackageName;
  config.windows.push_back(std::move(main));
  config.deep_link_schemes = {"zorvane"};
  config.updater.endpoints = {std::string(build_settings::kDownloadServer) + "/download/latest.json"};
  config.updater.public_key = build_settings::kUpdatePublicKey;
  config.content = &content::EmbeddedTable();
  config.main_window_capability = &bridge::MainWindowCapability();
  return config;
}

}  // namespace zorvane::app
