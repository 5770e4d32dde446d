/*
 * Creates the data directory and takes an exclusive, non-blocking flock on its lock file, held for
 * as long as the descriptor stays open.
 */
#include "admin/data_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace zorvane::admin {

void DataDirectory::create() const {
  std::error_code error;
  // chmod applies only when create_directories made the directory just now; an existing one keeps
  // its mode.
  if (std::filesystem::create_directories(root, error)) {
    ::chmod(root.c_str(), 0700);
  }
  if (!std::filesystem::is_directory(root)) {
    throw std::runtime_error("cannot create the data directory " + root.string());
  }
}

DataDirectoryLock::DataDirectoryLock(const DataDirectory& directory) {
  const int fd = ::open(directory.lockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot open " + directory.lockFile().string());
  // If another process holds the lock, the descriptor is closed and fd_ stays -1, so held()
  // reports false rather than throwing.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace zorvane::admin
