#pragma once

#include <string>
#include <vector>

namespace zorvane::app {

// The server's settings, from the command line (or the file named by --config).
struct ServerOptions {
  std::string listen = "127.0.0.1:8080";
  std::string dataDir = "./var";
  std::string webRoot;
  std::vector<std::string> corsOrigins;
  std::string outbox;     // empty: <dataDir>/outbox
  std::string smtpUrl;    // empty: mails go to the outbox
  std::string mailFrom = "zorvane@localhost";
  std::string publicUrl;  // empty: http://<listen>
  std::string logLevel = "info";
};

// Runs the server until SIGINT or SIGTERM; returns the process exit code.
int runServer(const ServerOptions& options);

}  // namespace zorvane::app
