// The running program: its components, its window and its event loop.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "app/host_config.h"
#include "bridge/command_router.h"
#include "bridge/host_bridge.h"
#include "components/deep_links.h"
#include "components/event_hub.h"
#include "components/process_control.h"
#include "components/resource_table.h"
#include "instance/launch_request.h"
#include "instance/single_instance.h"
#include "window/main_window.h"

namespace zorvane::app {

class Application {
 public:
  // Sets up the components in order (process control, updater, single instance, deep links,
  // opener), then the window system, the host bridge and the main window. Returns null when
  // `launch` was handed to an instance that is already running. Throws std::runtime_error
  // when the application cannot be built (for example without a display).
  static std::unique_ptr<Application> Build(const HostConfig& config, const instance::LaunchRequest& launch,
                                            const std::string& executable);

  ~Application();

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the event loop until the window closes or the interface ends the program, starts the
  // program again if a restart was asked for, and returns the exit status.
  int Run();

 private:
  Application(const HostConfig& config, const instance::LaunchRequest& launch, const std::string& executable);

  bool SetUpComponents(const instance::LaunchRequest& launch);
  void OpenMainWindow();
  void OnLaterLaunch(const instance::LaunchRequest& launch);
  void Stop(int status);

  const HostConfig& config_;
  bridge::CommandRouter router_;
  components::EventHub events_;
  components::ProcessControl process_;
  components::DeepLinks deep_links_;
  components::ResourceTable resources_;
  std::unique_ptr<instance::SingleInstance> single_instance_;
  WebKitWebContext* web_context_ = nullptr;
  WebKitUserContentManager* user_content_ = nullptr;
  std::unique_ptr<bridge::HostBridge> bridge_;
  std::unique_ptr<window::MainWindow> window_;
  int exit_status_ = 0;
};

}  // namespace zorvane::app
