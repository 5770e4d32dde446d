/*
 * Creates the WebKit context with either an in-memory data manager or one rooted in per-program
 * data and cache folders, then attaches the content origin to it.
 */
#include "window/web_context.h"

#include "content/content_origin.h"

namespace zorvane::window {

WebKitWebContext* CreateWebContext(const std::string& app_id, bool incognito, const content::Table& content) {
  WebKitWebsiteDataManager* data_manager;
  if (incognito) {
    data_manager = webkit_website_data_manager_new_ephemeral();
  } else {
    gchar* data_dir = g_build_filename(g_get_user_data_dir(), app_id.c_str(), nullptr);
    gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), app_id.c_str(), nullptr);
    data_manager = webkit_website_data_manager_new("base-data-directory", data_dir, "base-cache-directory",
                                                   cache_dir, nullptr);
    // Cookies go to a SQLite file inside the data folder, beside the other stored site data.
    gchar* cookies = g_build_filename(data_dir, "cookies.sqlite", nullptr);
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data_manager),
                                                 cookies, WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_free(cookies);
    g_free(cache_dir);
    g_free(data_dir);
  }
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
  // The context keeps its own reference to the data manager, so this one is released.
  g_object_unref(data_manager);
  content::RegisterContentOrigin(context, content);
  return context;
}

}  // namespace zorvane::window
