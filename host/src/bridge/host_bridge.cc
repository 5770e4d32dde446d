/*
 * Injects a bridge script into content-origin pages and answers the string messages those pages
 * post through a WebKit reply handler. The constructor fills the script template with a fresh
 * random key and registers the script, the reply signal and the handler on one content manager.
 * Each message goes from OnMessage to Answer, which checks the key, hands the command to the
 * router and returns its JSON as a string or an error text. Deliver goes the other way, running
 * page code for a callback once AttachView has supplied a view.
 */
#include "bridge/host_bridge.h"

#include <random>

#include "bridge/bridge_script.h"

namespace zorvane::bridge {
namespace {

constexpr char kHandlerName[] = "zorvaneHost";
constexpr std::string_view kKeyPlaceholder = "@BRIDGE_KEY@";

// Builds 32 lowercase hex digits from the low four bits of each std::random_device draw, so a key
// gives 32 × 4 = 128 bits.
std::string RandomKey() {
  std::random_device random;
  std::string key;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) key += kHex[random() & 15];
  return key;
}

std::string ScriptWithKey(const std::string& key) {
  std::string script(kBridgeScriptTemplate);
  // The next search starts at the inserted key. The key is only hex digits and cannot contain '@',
  // so a replacement is never matched again and every placeholder in the template is filled.
  for (auto at = script.find(kKeyPlaceholder); at != std::string::npos; at = script.find(kKeyPlaceholder, at)) {
    script.replace(at, kKeyPlaceholder.size(), key);
  }
  return script;
}

}  // namespace

HostBridge::HostBridge(WebKitUserContentManager* manager, const std::string& origin_pattern,
                       const CommandRouter& router)
    : manager_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager))), router_(router), key_(RandomKey()) {
  const std::string source = ScriptWithKey(key_);
  // WebKit expects a null-terminated list of URL patterns. This one admits only pages matching
  // `origin_pattern`.
  const char* allow_list[] = {origin_pattern.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(manager_, script);
  webkit_user_script_unref(script);

  // The signal detail after "::" must equal kHandlerName, or messages to the handler never reach
  // OnMessage.
  signal_ = g_signal_connect(manager_, "script-message-with-reply-received::zorvaneHost",
                             G_CALLBACK(&HostBridge::OnMessage), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager_, kHandlerName, nullptr);
}

HostBridge::~HostBridge() {
  // Disconnects before unregistering so that no message can reach OnMessage for an object being
  // destroyed.
  g_signal_handler_disconnect(manager_, signal_);
  webkit_user_content_manager_unregister_script_message_handler(manager_, kHandlerName);
  g_object_unref(manager_);
}

gboolean HostBridge::OnMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self) {
  static_cast<HostBridge*>(self)->Answer(value, reply);
  // Returning TRUE tells WebKit this handler answers the message. Answer replies on every path,
  // either with a value or with an error.
  return TRUE;
}

void HostBridge::Answer(JSCValue* value, WebKitScriptMessageReply* reply) const {
  const auto reject = [&](const std::string& message) {
    webkit_script_message_reply_return_error_message(reply, message.c_str());
  };
  // A wrong key gets the same text as a malformed message, so a page cannot tell which check
  // failed.
  if (!jsc_value_is_string(value)) return reject("malformed host command");
  gchar* text = jsc_value_to_string(value);
  boost::system::error_code parse_error;
  // If the text does not parse, `message` is null and if_object yields null. The check below
  // therefore covers parse failures, non-object messages, and a missing or non-string key or
  // command.
  const boost::json::value message = boost::json::parse(text, parse_error);
  g_free(text);

  const auto* fields = message.if_object();
  const auto* key = fields ? TextArgument(*fields, "key") : nullptr;
  const auto* command = fields ? TextArgument(*fields, "command") : nullptr;
  if (parse_error || !key || *key != key_ || !command) return reject("malformed host command");

  static const boost::json::object kNoArguments;
  const auto* args_value = fields->if_contains("args");
  // A missing "args" counts as an empty object. An "args" that is present but not an object is
  // refused.
  const auto* args = args_value ? args_value->if_object() : &kNoArguments;
  if (!args) return reject("the arguments of " + std::string(*command) + " must be an object");

  const CommandResult result = router_.Invoke(*command, *args);
  if (!result.ok) return reject(result.error);
  const std::string answer = boost::json::serialize(result.value);
  // The result goes back as a JSON string in the caller's JS context, not as a JS object, so the
  // page must parse it.
  JSCValue* reply_value = jsc_value_new_string(jsc_value_get_context(value), answer.c_str());
  webkit_script_message_reply_return_value(reply, reply_value);
  g_object_unref(reply_value);
}

void HostBridge::Deliver(std::uint64_t handler, const boost::json::value& message) {
  // Events emitted before AttachView are dropped without notice.
  if (!view_) return;
  // Serialized JSON is a valid JavaScript expression, so the message is embedded directly as the
  // second call argument.
  const std::string script = "window.__ZORVANE_HOST__.deliver(" + std::to_string(handler) + ", " +
                             boost::json::serialize(message) + ");";
  // Fire and forget: no completion callback, so a failure in the page script is never seen here.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace zorvane::bridge
