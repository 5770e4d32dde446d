/*
 * Builds and runs the desktop host around one CommandRouter. Every component registers its
 * commands there, and each command is checked against the main window's capability. Build sets up
 * the components, including the single-instance check, before initialising GTK, so a launch handed
 * to a running instance returns null without touching the display. OpenMainWindow then creates the
 * web context, bridge and window. Run drives the GTK loop and, on request, tears the window down
 * and starts the program again.
 */
#include "app/application.h"

#include <gtk/gtk.h>

#include <iostream>
#include <stdexcept>

#include "components/opener.h"
#include "content/content_origin.h"
#include "window/navigation_policy.h"
#include "window/web_context.h"

namespace zorvane::app {

// Members are built in their declared order, so events_ exists before deep_links_ takes it.
// config.main_window_capability must be non-null here.
Application::Application(const HostConfig& config, const instance::LaunchRequest& launch,
                         const std::string& executable)
    : config_(config),
      router_(*config.main_window_capability),
      events_([this](std::uint64_t handler, const boost::json::value& message) {
        // Before OpenMainWindow creates the bridge, events are dropped.
        if (bridge_) bridge_->Deliver(handler, message);
      }),
      process_(executable, launch.args, [this](int status) { Stop(status); }),
      deep_links_(config.deep_link_schemes, events_) {}

// The window and bridge are reset before the GObjects they were given are released; left to member
// destruction, they would outlive those references.
Application::~Application() {
  window_.reset();
  bridge_.reset();
  if (user_content_) g_object_unref(user_content_);
  if (web_context_) g_object_unref(web_context_);
}

std::unique_ptr<Application> Application::Build(const HostConfig& config, const instance::LaunchRequest& launch,
                                                const std::string& executable) {
  // Plain new, because the constructor is private to make_unique.
  std::unique_ptr<Application> application(new Application(config, launch, executable));
  if (!application->SetUpComponents(launch)) return nullptr;
  g_set_prgname(config.package_name.c_str());
  g_set_application_name(config.product_name.c_str());
  if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open the display");
  application->OpenMainWindow();
  return application;
}

bool Application::SetUpComponents(const instance::LaunchRequest& launch) {
  process_.RegisterCommands(router_);
  // The updater's commands are granted but answer "not available in this build" until the
  // updater is part of the program.
  single_instance_ = instance::SingleInstance::Acquire(
      instance::SingleInstance::DefaultFolder(config_.identifier), launch,
      [this](instance::LaunchRequest later) { OnLaterLaunch(later); });
  if (!single_instance_) return false;
  deep_links_.RecordLaunch(launch.args);
  deep_links_.RegisterCommands(router_);
  components::RegisterOpenerCommands(router_, components::DesktopUrlLauncher());
  events_.RegisterCommands(router_);
  resources_.RegisterCommands(router_);
  return true;
}

void Application::OpenMainWindow() {
  // windows must not be empty; BuildHostConfig adds exactly one.
  const WindowSettings& settings = config_.windows.front();
  gtk_window_set_default_icon_name(config_.package_name.c_str());

  web_context_ = window::CreateWebContext(config_.identifier, settings.incognito, *config_.content);
  user_content_ = webkit_user_content_manager_new();
  bridge_ = std::make_unique<bridge::HostBridge>(user_content_, content::kContentUrlPattern, router_);
  // On close, the bridge is detached from the view before the loop ends.
  window_ = std::make_unique<window::MainWindow>(settings, web_context_, user_content_, [this] {
    if (bridge_) bridge_->AttachView(nullptr);
    gtk_main_quit();
  });
  window_->RegisterCommands(router_);
  bridge_->AttachView(window_->web_view());
  window::KeepOnContentOrigin(window_->web_view(), components::DesktopUrlLauncher());
  // A new page has none of the old page's callbacks.
  g_signal_connect(window_->web_view(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event,
                                                                        gpointer events) {
                     if (event == WEBKIT_LOAD_COMMITTED) static_cast<components::EventHub*>(events)->Clear();
                   }),
                   &events_);
}

// Called through the single-instance callback when another launch is handed to this running
// instance.
void Application::OnLaterLaunch(const instance::LaunchRequest& launch) {
  deep_links_.DeliverLaunch(launch.args);
  std::cout << "a new app instance was opened with " << instance::DebugList(launch.args)
            << " and the deep link event was already triggered" << std::endl;
}

// The status is kept for Run. The loop quits from an idle callback, so the command that called
// Stop returns its result first.
void Application::Stop(int status) {
  exit_status_ = status;
  // Leave the command that asked for it before the loop ends.
  g_idle_add(+[](gpointer) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }, nullptr);
}

int Application::Run() {
  gtk_main();
  // The window and the single-instance hold are dropped before StartAgain. A failed restart is
  // only printed, and the saved status is still returned.
  if (process_.TakeRestart()) {
    window_.reset();
    single_instance_.reset();
    if (const std::string error = process_.StartAgain(); !error.empty()) {
      std::cerr << "restart failed: " << error << std::endl;
    }
  }
  return exit_status_;
}

}  // namespace zorvane::app
