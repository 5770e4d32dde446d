/*
 * Builds RFC 5322 text with formatMessage and hands it to one of two Mailer implementations: one
 * writes the text to a new file in an outbox folder, the other uploads it through libcurl's SMTP
 * client. Both format the whole message before doing any I/O, and both report failures as
 * std::runtime_error.
 */
#include "mail/mailer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "core/random.h"
#include "core/time.h"

namespace zorvane::mail {
namespace {

std::string headerValue(std::string value) {
  // Removing CR and LF keeps each value on a single header line.
  std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
  return value;
}

// RFC 2047 encoded word when the subject is not plain ASCII.
std::string encodedSubject(const std::string& subject) {
  const bool ascii = std::all_of(subject.begin(), subject.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Plain ASCII subjects pass through unchanged; headerValue has already removed their line
  // breaks.
  if (ascii) return subject;
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out = "=?UTF-8?Q?";
  for (unsigned char c : subject) {
    // Only letters and digits stay literal; a space becomes '_' and every other byte becomes =XX,
    // so "Café" becomes =?UTF-8?Q?Caf=C3=A9?=.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '_';
    } else {
      out += '=';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out + "?=";
}

std::string rfc5322Date() {
  char text[64];
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  // The time is converted to UTC with gmtime_r, so the zone is always +0000.
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &parts);
  return text;
}

class OutboxMailer final : public Mailer {
 public:
  OutboxMailer(std::filesystem::path folder, std::string from)
      : folder_(std::move(folder)), from_(std::move(from)) {}

  void send(const MailMessage& message) override {
    std::filesystem::create_directories(folder_);
    const std::string text = formatMessage(from_, message);
    // Microsecond time plus 8 random characters; O_EXCL below turns a name collision into an error
    // instead of an overwrite.
    const std::string name = std::to_string(core::nowMicros()) + "-" +
                             core::randomAlphanumeric(8) + ".eml";
    // The leading dot and the .tmp suffix give the unfinished file a name that differs from the
    // final one.
    const std::filesystem::path temporary = folder_ / ("." + name + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write to the outbox");
    // The text goes out in a single write call, and a short write counts as failure.
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    // Readers of the folder see whole mails only.
    if (!written || ::rename(temporary.c_str(), (folder_ / name).c_str()) != 0) {
      ::unlink(temporary.c_str());
      throw std::runtime_error("cannot write to the outbox");
    }
  }

 private:
  std::filesystem::path folder_;
  std::string from_;
};

class SmtpMailer final : public Mailer {
 public:
  SmtpMailer(std::string url, std::string from) : url_(std::move(url)), from_(std::move(from)) {}

  void send(const MailMessage& message) override {
    struct Upload {
      std::string text;
      std::size_t sent = 0;
    } upload{formatMessage(from_, message)};
    // libcurl calls this for each chunk; returning 0 once all the text is sent ends the upload.
    auto read = [](char* buffer, std::size_t size, std::size_t count, void* context) -> std::size_t {
      auto* data = static_cast<Upload*>(context);
      const std::size_t length = std::min(size * count, data->text.size() - data->sent);
      std::memcpy(buffer, data->text.data() + data->sent, length);
      data->sent += length;
      return length;
    };

    CURL* curl = curl_easy_init();
    if (!curl) throw std::runtime_error("cannot start an SMTP transfer");
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + message.to + ">").c_str());
    const std::string from = "<" + from_ + ">";
    // An '@' anywhere in the address is taken to mean that user:password credentials are present.
    const bool credentials = url_.find('@') != std::string::npos;
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    // Credentials never travel without TLS.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, credentials ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // The unary plus turns the captureless lambda into the plain function pointer that libcurl's C
    // interface needs.
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, +read);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // Keeps libcurl from using signals for its timeouts, as is needed when transfers run on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl);
    // Both handles are released before the result is checked, so they are freed on failure too.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
      throw std::runtime_error(std::string("SMTP delivery failed: ") + curl_easy_strerror(result));
    }
  }

 private:
  std::string url_;
  std::string from_;
};

}  // namespace

std::string formatMessage(const std::string& from, const MailMessage& message) {
  std::string text;
  text += "From: " + headerValue(from) + "\r\n";
  text += "To: " + headerValue(message.to) + "\r\n";
  text += "Subject: " + encodedSubject(headerValue(message.subject)) + "\r\n";
  text += "Date: " + rfc5322Date() + "\r\n";
  const auto at = from.find('@');
  text += "Message-ID: <" + core::randomAlphanumeric(24) +
          (at == std::string::npos ? "@localhost" : headerValue(from.substr(at))) + ">\r\n";
  text += "MIME-Version: 1.0\r\n";
  text += "Content-Type: text/plain; charset=utf-8\r\n";
  text += "Content-Transfer-Encoding: 8bit\r\n\r\n";
  // Bare line feeds become CRLF, as SMTP expects.
  for (char c : message.text) {
    // Lone CR bytes are dropped and CRLF input stays CRLF: "a\r\nb\rc" becomes "a\r\nbc".
    if (c == '\n') text += "\r\n";
    else if (c != '\r') text += c;
  }
  // The body always ends with CRLF, even when the text is empty.
  if (!text.ends_with("\r\n")) text += "\r\n";
  return text;
}

std::unique_ptr<Mailer> makeOutboxMailer(std::filesystem::path folder, std::string from) {
  return std::make_unique<OutboxMailer>(std::move(folder), std::move(from));
}

std::unique_ptr<Mailer> makeSmtpMailer(std::string url, std::string from) {
  return std::make_unique<SmtpMailer>(std::move(url), std::move(from));
}

}  // namespace zorvane::mail
