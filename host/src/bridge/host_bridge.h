// The host bridge: how pages of the content origin talk to the host.
#pragma once

#include <boost/json.hpp>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>

#include "bridge/command_router.h"

namespace zorvane::bridge {

// Injects the bridge script into the top frame of every content-origin page at document start,
// answers the commands those pages send, and delivers host events to their callbacks.
//
// Commands arrive through a script message handler with replies; each carries this run's
// random key, known only to the injected script, and is answered with JSON or rejected with
// the router's error text.
class HostBridge {
 public:
  // Installs the script and the message handler on `manager` for pages whose URL matches
  // `origin_pattern` (e.g. "zorvane-app://localhost/*").
  HostBridge(WebKitUserContentManager* manager, const std::string& origin_pattern, const CommandRouter& router);
  ~HostBridge();

  HostBridge(const HostBridge&) = delete;
  HostBridge& operator=(const HostBridge&) = delete;

  // The view whose page receives events; set once the view exists.
  void AttachView(WebKitWebView* view) { view_ = view; }

  // Calls the page callback `handler` with `message`. Does nothing without a view.
  void Deliver(std::uint64_t handler, const boost::json::value& message);

 private:
  static gboolean OnMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                            gpointer self);
  void Answer(JSCValue* value, WebKitScriptMessageReply* reply) const;

  WebKitUserContentManager* manager_;
  const CommandRouter& router_;
  std::string key_;
  gulong signal_ = 0;
  WebKitWebView* view_ = nullptr;
};

}  // namespace zorvane::bridge
