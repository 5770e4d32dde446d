// The main window's grant: every host command the interface may invoke, in one place.
#include <array>
#include <string_view>

#include "bridge/capability.h"

namespace zorvane::bridge {
namespace {

using namespace std::string_view_literals;

// core:default, the read-only default set of the shell itself.
constexpr std::array kCoreDefault = {
    // application facts
    "plugin:app|version"sv, "plugin:app|name"sv, "plugin:app|identifier"sv, "plugin:app|bundle_type"sv,
    "plugin:app|shell_version"sv,
    // events between the host and the interface
    "plugin:event|listen"sv, "plugin:event|unlisten"sv, "plugin:event|emit"sv, "plugin:event|emit_to"sv,
    // images
    "plugin:image|new"sv, "plugin:image|from_bytes"sv, "plugin:image|from_path"sv, "plugin:image|rgba"sv,
    "plugin:image|size"sv,
    // menus
    "plugin:menu|new"sv, "plugin:menu|append"sv, "plugin:menu|prepend"sv, "plugin:menu|insert"sv,
    "plugin:menu|remove"sv, "plugin:menu|remove_at"sv, "plugin:menu|items"sv, "plugin:menu|get"sv,
    "plugin:menu|popup"sv, "plugin:menu|create_default"sv, "plugin:menu|set_as_app_menu"sv,
    "plugin:menu|set_as_window_menu"sv, "plugin:menu|text"sv, "plugin:menu|set_text"sv,
    "plugin:menu|is_enabled"sv, "plugin:menu|set_enabled"sv, "plugin:menu|set_accelerator"sv,
    "plugin:menu|set_as_windows_menu_for_nsapp"sv, "plugin:menu|set_as_help_menu_for_nsapp"sv,
    "plugin:menu|is_checked"sv, "plugin:menu|set_checked"sv, "plugin:menu|set_icon"sv,
    // paths
    "plugin:path|resolve_directory"sv, "plugin:path|resolve"sv, "plugin:path|normalize"sv, "plugin:path|join"sv,
    "plugin:path|dirname"sv, "plugin:path|extname"sv, "plugin:path|basename"sv, "plugin:path|is_absolute"sv,
    // host-side resources
    "plugin:resources|close"sv,
    // tray
    "plugin:tray|new"sv, "plugin:tray|get_by_id"sv, "plugin:tray|remove_by_id"sv, "plugin:tray|set_icon"sv,
    "plugin:tray|set_menu"sv, "plugin:tray|set_tooltip"sv, "plugin:tray|set_title"sv,
    "plugin:tray|set_visible"sv, "plugin:tray|set_temp_dir_path"sv, "plugin:tray|set_icon_as_template"sv,
    "plugin:tray|set_show_menu_on_left_click"sv,
    // web-view queries
    "plugin:webview|get_all_webviews"sv, "plugin:webview|webview_position"sv, "plugin:webview|webview_size"sv,
    "plugin:webview|internal_toggle_devtools"sv,
    // window queries and the internal maximise toggle
    "plugin:window|get_all_windows"sv, "plugin:window|scale_factor"sv, "plugin:window|inner_position"sv,
    "plugin:window|outer_position"sv, "plugin:window|inner_size"sv, "plugin:window|outer_size"sv,
    "plugin:window|is_fullscreen"sv, "plugin:window|is_minimized"sv, "plugin:window|is_maximized"sv,
    "plugin:window|is_focused"sv, "plugin:window|is_decorated"sv, "plugin:window|is_resizable"sv,
    "plugin:window|is_maximizable"sv, "plugin:window|is_minimizable"sv, "plugin:window|is_closable"sv,
    "plugin:window|is_visible"sv, "plugin:window|is_enabled"sv, "plugin:window|title"sv,
    "plugin:window|current_monitor"sv, "plugin:window|primary_monitor"sv, "plugin:window|monitor_from_point"sv,
    "plugin:window|available_monitors"sv, "plugin:window|cursor_position"sv, "plugin:window|theme"sv,
    "plugin:window|is_always_on_top"sv, "plugin:window|internal_toggle_maximize"sv,
};

// The opener set. Only "open_url" is registered by RegisterOpenerCommands, which refuses URLs
// outside its scope and any named program.
constexpr std::array kOpenerDefault = {"plugin:opener|open_url"sv, "plugin:opener|reveal_item_in_dir"sv};
// The names match the two commands ProcessControl::RegisterCommands adds. "restart" ends the loop
// and leaves the restart decision to the loop's caller.
constexpr std::array kProcessDefault = {"plugin:process|exit"sv, "plugin:process|restart"sv};
// Update commands: checking, downloading, installing, and the combined download-and-install.
constexpr std::array kUpdaterDefault = {"plugin:updater|check"sv, "plugin:updater|download"sv,
                                        "plugin:updater|install"sv, "plugin:updater|download_and_install"sv};
// Only the read of the current links. DeepLinks emits new links as an event, which the page
// receives through the event listen command of the core set.
constexpr std::array kDeepLinkDefault = {"plugin:deep-link|get_current"sv};
// The sign-in hand-off brings the window to the front before signing in.
constexpr std::array kAllowSetFocus = {"plugin:window|set_focus"sv};

// Each entry pairs a set name with one of the command arrays above. The main window's grant is
// exactly the union of these six arrays, and a command in none of them is not listed for the
// window.
constexpr std::array kMainWindowSets = {
    PermissionSet{"core:default", kCoreDefault},
    PermissionSet{"opener:default", kOpenerDefault},
    PermissionSet{"process:default", kProcessDefault},
    PermissionSet{"updater:default", kUpdaterDefault},
    PermissionSet{"deep-link:default", kDeepLinkDefault},
    PermissionSet{"core:window:allow-set-focus", kAllowSetFocus},
};

}  // namespace

// Returns the grant named "main" built from kMainWindowSets.
const Capability& MainWindowCapability() {
  // A function-local static is built once, on the first call, and C++ makes that initialization
  // thread-safe. Every caller then shares the same object.
  static const Capability capability("main", kMainWindowSets);
  return capability;
}

}  // namespace zorvane::bridge
