#pragma once

#include <filesystem>
#include <string>

namespace zorvane::admin {

// The files of a data directory.
struct DataDirectory {
  std::filesystem::path root;

  std::filesystem::path database() const { return root / "zorvane.db"; }
  std::filesystem::path signingKey() const { return root / "signing-key"; }
  std::filesystem::path outbox() const { return root / "outbox"; }
  std::filesystem::path adminSocket() const { return root / "admin.sock"; }
  std::filesystem::path lockFile() const { return root / "server.lock"; }

  // Creates the directory (mode 0700) when it is missing.
  void create() const;
};

// An exclusive hold on a data directory: only one process at a time writes through the store.
class DataDirectoryLock {
 public:
  // Tries to take the lock; held() says whether it succeeded.
  explicit DataDirectoryLock(const DataDirectory& directory);
  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace zorvane::admin
