#pragma once

#include <filesystem>

#include "http/message.h"

namespace zorvane::http {

// Serves the web application's files from a folder; a path that names no file gets index.html
// (the application routes in the browser). Paths never leave the folder.
class StaticFiles {
 public:
  explicit StaticFiles(std::filesystem::path root);

  Response serve(const Request& request) const;

 private:
  std::filesystem::path root_;
};

}  // namespace zorvane::http
