/*
 * Serves the content origin's custom scheme from the embedded table. Answer checks the URL's
 * origin, resolves the path, decompresses the asset and answers with status 200 and a content type
 * chosen from the path and body. Every failure finishes the request with an error instead of a
 * response.
 */
#include "content/content_origin.h"

#include <string>
#include <string_view>

#include "content/asset_body.h"
#include "content/asset_resolver.h"
#include "content/content_types.h"

namespace zorvane::content {
namespace {

void FinishWithError(WebKitURISchemeRequest* request, const std::string& message) {
  // Every failure, including a damaged asset or a foreign origin, is reported with the code
  // G_IO_ERROR_NOT_FOUND.
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void Answer(WebKitURISchemeRequest* request, gpointer table_pointer) {
  const Table& table = *static_cast<const Table*>(table_pointer);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // The scheme alone is not enough: the URL must also carry the host "localhost", as
  // IsContentOriginUrl requires.
  if (!IsContentOriginUrl(uri)) return FinishWithError(request, std::string("unknown content origin: ") + uri);

  const ResolvedAsset resolved = ResolveAsset(table, webkit_uri_scheme_request_get_path(request));
  for (const auto& line : resolved.debug_lines) g_debug("%s", line.c_str());
  if (!resolved.asset) return FinishWithError(request, "the start page is not embedded");

  std::string body;
  try {
    body = DecompressBody(*resolved.asset);
  } catch (const std::exception& e) {
    return FinishWithError(request, e.what());
  }
  // The type is chosen from the key actually served, so a fallback to "/index.html" is typed as
  // that page rather than as the requested path.
  const std::string type = ContentTypeFor(resolved.served_path, body);
  g_debug("%s: %s, %s", uri, resolved.served_path.c_str(), type.c_str());

  // Moving the body to the heap lets GBytes own it without a copy. The free function deletes the
  // string when the last reference to the bytes goes.
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer s) { delete static_cast<std::string*>(s); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  // Only this function's references are dropped here, and the bytes live on while anything still
  // holds them.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

bool IsContentOriginUrl(const char* uri) {
  constexpr std::string_view kOrigin = "zorvane-app://localhost";
  const std::string_view text = uri ? uri : "";
  return text.starts_with(kOrigin) && (text.size() == kOrigin.size() || text[kOrigin.size()] == '/');
}

void RegisterContentOrigin(WebKitWebContext* context, const Table& table) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure and CORS-enabled registration lets content-origin pages be treated as a secure context
  // and make cross-origin requests involving the scheme.
  webkit_security_manager_register_uri_scheme_as_secure(security, kContentScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kContentScheme);
  // The table is passed as user data with no destroy notify, so it must outlive the context. The
  // const_cast only fits the gpointer parameter, and Answer only reads the table.
  webkit_web_context_register_uri_scheme(context, kContentScheme, &Answer, const_cast<Table*>(&table), nullptr);
}

}  // namespace zorvane::content
