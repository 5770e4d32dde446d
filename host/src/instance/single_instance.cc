/*
 * Makes a user's first launch the only instance and forwards each later launch to it. Acquire
 * takes an exclusive lock file in the private folder and then tries Notify; a successful connect
 * and write means an instance already runs, and the caller gets null. Otherwise it binds a fresh
 * socket and hands it to a Listener. The Listener's event-loop callbacks accept connections,
 * collect each one's bytes until the peer ends its writes, decode them and pass the LaunchRequest
 * to the handler.
 */
#include "instance/single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <stdexcept>
#include <utility>

namespace zorvane::instance {
namespace {

constexpr char kSocketName[] = "instance.sock";
constexpr char kLockName[] = "instance.lock";
// Cap on one connection's accumulated bytes (1 MiB); a longer message is dropped rather than
// buffered further.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

std::string ErrorText(int error) { return std::strerror(error); }

void LogLine(const std::string& line) { std::cerr << line << std::endl; }

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Creates `folder` (mode 0700) if needed and checks that only this user can enter it.
// Throws std::runtime_error otherwise.
void EnsurePrivateFolder(const std::string& folder) {
  // EEXIST lets an existing folder through to the checks below, which decide whether it may be
  // used.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::runtime_error("cannot create " + folder + ": " + ErrorText(errno));
  }
  struct stat info {};
  // lstat does not follow links, so a symlink in place of the folder fails the directory test. A
  // folder owned by another user, or open to group or others, is refused as well.
  if (lstat(folder.c_str(), &info) != 0) throw std::runtime_error(folder + ": " + ErrorText(errno));
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) {
    throw std::runtime_error(folder + " is not a private folder of this user");
  }
}

sockaddr_un SocketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path plus its terminating NUL must fit in sun_path, hence >= rather than >.
  if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

Fd NewSocket() {
  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) throw std::runtime_error("cannot create a socket: " + ErrorText(errno));
  return fd;
}

bool WriteAll(int fd, const std::string& data) {
  for (std::size_t at = 0; at < data.size();) {
    // MSG_NOSIGNAL makes a peer that has gone away yield EPIPE here instead of raising SIGPIPE; a
    // partial send continues from `at`.
    const ssize_t n = send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// Tries to hand `launch` to a running instance. Returns true when it was delivered; false
// when no instance listens, in which case `*stale_error` holds the reason if a socket was left
// behind (0 when there was none at all).
bool Notify(const std::string& socket_path, const LaunchRequest& launch, int* stale_error) {
  *stale_error = 0;
  Fd fd = NewSocket();
  const sockaddr_un address = SocketAddress(socket_path);
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // ENOENT means no socket file exists. Any other failure, such as a refused connection, points
    // to a socket left behind by an instance that is gone.
    if (errno != ENOENT) *stale_error = errno;
    return false;
  }
  if (!WriteAll(fd.get(), EncodeLaunchRequest(launch))) {
    *stale_error = errno ? errno : EPIPE;
    return false;
  }
  // Closing the write side is what ends the message, because the listener decodes only after recv
  // returns 0. Delivery counts as done without waiting for any reply.
  shutdown(fd.get(), SHUT_WR);
  return true;
}

}  // namespace

// Accepts later launches and reads each one to its end on the event loop.
class SingleInstance::Listener {
 public:
  Listener(std::string socket_path, Fd socket, LaunchHandler on_launch)
      : socket_path_(std::move(socket_path)), socket_(std::move(socket)), on_launch_(std::move(on_launch)) {
    watch_ = g_unix_fd_add(socket_.get(), G_IO_IN, &Listener::OnIncoming, this);
  }

  ~Listener() {
    g_source_remove(watch_);
    for (auto& [fd, connection] : connections_) g_source_remove(connection.watch);
    unlink(socket_path_.c_str());
  }

 private:
  struct Connection {
    Fd fd;
    guint watch = 0;
    std::string received;
  };

  static gboolean OnIncoming(gint, GIOCondition, gpointer self) {
    static_cast<Listener*>(self)->Accept();
    return G_SOURCE_CONTINUE;
  }

  static gboolean OnReadable(gint fd, GIOCondition, gpointer self) {
    return static_cast<Listener*>(self)->Read(fd) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  void Accept() {
    // Accepted sockets are nonblocking, so Read can drain each one until EAGAIN without stalling
    // the event loop.
    Fd fd(accept4(socket_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (fd.get() < 0) {
      if (errno != EAGAIN && errno != EINTR) LogLine("single_instance failed to be notified: " + ErrorText(errno));
      return;
    }
    ucred peer{};
    socklen_t length = sizeof peer;
    // SO_PEERCRED gives the connecting process's uid. A connection from another user is closed
    // unread when `fd` leaves scope.
    if (getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
      LogLine("single_instance failed to be notified: the launch came from another user");
      return;
    }
    // The descriptor number is unique among open connections, so it serves as the map key that
    // OnReadable later receives back.
    const int key = fd.get();
    Connection& connection = connections_[key];
    connection.fd = std::move(fd);
    connection.watch = g_unix_fd_add(key, G_IO_IN, &Listener::OnReadable, this);
  }

  // Reads what is there; returns false once the connection is finished and forgotten.
  bool Read(int fd) {
    Connection& connection = connections_.at(fd);
    char buffer[4096];
    for (;;) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        connection.received.append(buffer, static_cast<std::size_t>(n));
        if (connection.received.size() > kMaxRequestBytes) return Finish(fd, "the launch message is too large");
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // EAGAIN means the peer has not finished yet; the watch stays, and the bytes received so far
      // wait for the next wakeup.
      if (n < 0 && errno == EAGAIN) return true;
      if (n < 0) return Finish(fd, ErrorText(errno));
      return Finish(fd, {});
    }
  }

  bool Finish(int fd, const std::string& error) {
    // Extracting the node ends the connection whatever the outcome. Its Fd closes when `node` goes
    // out of scope, and the false result removes the watch.
    auto node = connections_.extract(fd);
    if (!error.empty()) {
      LogLine("single_instance failed to be notified: " + error);
      return false;
    }
    auto launch = DecodeLaunchRequest(node.mapped().received);
    if (!launch) {
      LogLine("single_instance failed to be notified: the launch message is malformed");
      return false;
    }
    on_launch_(std::move(*launch));
    return false;
  }

  std::string socket_path_;
  Fd socket_;
  LaunchHandler on_launch_;
  guint watch_ = 0;
  std::map<int, Connection> connections_;
};

SingleInstance::SingleInstance(std::unique_ptr<Listener> listener) : listener_(std::move(listener)) {}

SingleInstance::~SingleInstance() = default;

std::string SingleInstance::DefaultFolder(const std::string& app_id) {
  return std::string(g_get_user_runtime_dir()) + "/" + app_id;
}

std::unique_ptr<SingleInstance> SingleInstance::Acquire(const std::string& folder, const LaunchRequest& launch,
                                                        LaunchHandler on_launch) {
  const std::string socket_path = folder + "/" + kSocketName;
  try {
    EnsurePrivateFolder(folder);
    // Held while deciding, so two launches at once cannot both become the instance.
    Fd lock(open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    // flock blocks until any other launch deciding at the same moment is done. The lock is
    // released when `lock` closes as Acquire returns.
    if (lock.get() < 0 || flock(lock.get(), LOCK_EX) != 0) {
      throw std::runtime_error("cannot lock " + folder + ": " + ErrorText(errno));
    }

    int stale_error = 0;
    if (Notify(socket_path, launch, &stale_error)) return nullptr;
    if (stale_error) LogLine("single_instance failed to notify - launching normally: " + ErrorText(stale_error));

    // Removes a stale socket file, which would otherwise make bind fail with EADDRINUSE.
    unlink(socket_path.c_str());
    Fd socket = NewSocket();
    const sockaddr_un address = SocketAddress(socket_path);
    // The socket is listening before the lock is released, so a launch that was waiting on the
    // lock then finds it and notifies instead of competing.
    if (bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(socket.get(), 16) != 0 || !g_unix_set_fd_nonblocking(socket.get(), TRUE, nullptr)) {
      throw std::runtime_error("cannot listen on " + socket_path + ": " + ErrorText(errno));
    }
    return std::unique_ptr<SingleInstance>(
        new SingleInstance(std::make_unique<Listener>(socket_path, std::move(socket), std::move(on_launch))));
  } catch (const std::runtime_error& e) {
    LogLine(std::string("single_instance failed to listen to other processes - launching normally: ") + e.what());
    return std::unique_ptr<SingleInstance>(new SingleInstance(nullptr));
  }
}

}  // namespace zorvane::instance
