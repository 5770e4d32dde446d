#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zorvane::mail {

// A plain-text mail to one recipient.
struct MailMessage {
  std::string to;
  std::string subject;
  std::string text;
};

// Sends mails. send() blocks (network or disk) and throws std::runtime_error on failure.
class Mailer {
 public:
  virtual ~Mailer() = default;
  virtual void send(const MailMessage& message) = 0;
};

// The message in RFC 5322 form (UTF-8 text body). Line breaks in header values are dropped so
// that no value can add a header.
std::string formatMessage(const std::string& from, const MailMessage& message);

// Writes each mail as an .eml file (mode 0600) into a folder, for operators and tests.
std::unique_ptr<Mailer> makeOutboxMailer(std::filesystem::path folder, std::string from);

// Delivers through an SMTP server ("smtp://host:port" with STARTTLS, "smtps://host:port" with
// TLS; credentials as user:password in the address).
std::unique_ptr<Mailer> makeSmtpMailer(std::string url, std::string from);

}  // namespace zorvane::mail
