/*
 * Decides, for each navigation and new-window request of a web view, whether it loads, goes to the
 * external launcher or is dropped.
 */
#include "window/navigation_policy.h"

#include <string>

#include "content/content_origin.h"

namespace zorvane::window {
namespace {

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer launcher_pointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // Other decisions, such as responses, get WebKit's default handling.
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const NavigationVerdict verdict = ClassifyNavigation(uri);
  // Only a navigation in the view itself may load. A new-window request is always refused, and one
  // for a loadable URL is just logged.
  if (verdict == NavigationVerdict::kLoad && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;

  webkit_policy_decision_ignore(decision);
  if (verdict == NavigationVerdict::kOpenExternally) {
    const auto& launcher = *static_cast<const components::UrlLauncher*>(launcher_pointer);
    if (const std::string error = launcher(uri); !error.empty()) g_warning("cannot open %s: %s", uri.c_str(), error.c_str());
  } else {
    g_debug("navigation to %s ignored", uri.c_str());
  }
  // TRUE tells WebKit that the decision has been made here.
  return TRUE;
}

}  // namespace

NavigationVerdict ClassifyNavigation(std::string_view uri) {
  // IsContentOriginUrl needs NUL-terminated text, which a string_view does not guarantee.
  const std::string text(uri);
  if (content::IsContentOriginUrl(text.c_str()) || uri.starts_with("about:") || uri.starts_with("blob:")) {
    return NavigationVerdict::kLoad;
  }
  if (components::IsInOpenerScope(uri)) return NavigationVerdict::kOpenExternally;
  return NavigationVerdict::kIgnore;
}

void KeepOnContentOrigin(WebKitWebView* view, components::UrlLauncher launcher) {
  // The launcher lives on the heap as long as the handler stays connected; the destroy notify
  // deletes it when the connection goes away.
  auto* owned = new components::UrlLauncher(std::move(launcher));
  g_signal_connect_data(view, "decide-policy", G_CALLBACK(&OnDecidePolicy), owned,
                        [](gpointer data, GClosure*) { delete static_cast<components::UrlLauncher*>(data); },
                        GConnectFlags(0));
}

}  // namespace zorvane::window
