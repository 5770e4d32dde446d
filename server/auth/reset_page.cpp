/*
 * Builds the two HTML pages of the password-reset flow as strings, wrapping each body in one
 * shared layout.
 */
#include "auth/reset_page.h"

namespace zorvane::auth {
namespace {

// Escapes the five characters that can end an attribute value or open markup. For example, a"b
// becomes a&quot;b.
std::string escapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// title and content are inserted unescaped. The titles in this file are fixed, and the content
// builders escape the parts that vary.
std::string page(const std::string& title, const std::string& content) {
  return "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" + title + " · Zorvane</title><style>"
         "body{font-family:system-ui,sans-serif;max-width:24rem;margin:4rem auto;padding:0 1rem;"
         "color:#222}h1{font-size:1.4rem}label{display:block;margin:.8rem 0 .2rem}"
         "input{width:100%;box-sizing:border-box;padding:.5rem;font-size:1rem}"
         "button{margin-top:1rem;padding:.6rem 1.2rem;font-size:1rem}"
         "</style></head><body><h1>" + title + "</h1>" + content + "</body></html>\n";
}

}  // namespace

// The code travels back as a hidden field. minlength 6 mirrors the 6-character rule that
// resetPassword still enforces on the server.
std::string resetFormPage(const std::string& code) {
  return page("Choose a new password",
              "<form method=\"post\" action=\"/v1/auth/reset\">"
              "<input type=\"hidden\" name=\"code\" value=\"" + escapeHtml(code) + "\">"
              "<label for=\"password\">New password (at least 6 characters)</label>"
              "<input id=\"password\" name=\"password\" type=\"password\" minlength=\"6\" "
              "autocomplete=\"new-password\" required autofocus>"
              "<label for=\"confirm\">Repeat the new password</label>"
              "<input id=\"confirm\" name=\"confirm\" type=\"password\" minlength=\"6\" "
              "autocomplete=\"new-password\" required>"
              "<button type=\"submit\">Set password</button></form>");
}

std::string resetResultPage(bool succeeded, const std::string& message) {
  // The message is escaped because it is inserted into the page as text.
  return page(succeeded ? "Password changed" : "Password not changed",
              "<p>" + escapeHtml(message) + "</p>");
}

}  // namespace zorvane::auth
