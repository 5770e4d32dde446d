/*
 * Starts and runs the server from its options. It checks the log level, creates and locks the data
 * directory, opens storage, mail and accounts, and registers every route and the WebSocket
 * protocol. It then blocks in the I/O pool until a signal starts the shutdown. Objects are
 * declared in the order their lifetimes need, because handlers and sessions hold references to
 * those declared before them.
 */
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <iostream>
#include <thread>

#include "admin/admin_socket.h"
#include "admin/data_directory.h"
#include "api/auth_routes.h"
#include "api/function_routes.h"
#include "api/listen_protocol.h"
#include "api/operations_routes.h"
#include "api/store_routes.h"
#include "app/server_options.h"
#include "auth/sqlite_account_storage.h"
#include "core/log.h"
#include "http/server.h"
#include "http/static_files.h"
#include "storage/sqlite_storage.h"

namespace zorvane::app {
namespace {

namespace net = boost::asio;
using net::ip::tcp;

tcp::endpoint parseListenAddress(const std::string& text) {
  // Splitting at the last colon lets bracketed IPv6 work: "[::1]:8080" gives host "::1" and port
  // 8080, and ":8080" binds 0.0.0.0.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) throw std::runtime_error("--listen needs HOST:PORT");
  std::string host = text.substr(0, colon);
  if (host.size() > 1 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  boost::system::error_code error;
  const auto address = net::ip::make_address(host.empty() ? "0.0.0.0" : host, error);
  if (error) throw std::runtime_error("--listen needs an IP address, not \"" + host + "\"");
  const int port = std::stoi(text.substr(colon + 1));
  if (port < 0 || port > 65535) throw std::runtime_error("--listen has an impossible port");
  return {address, static_cast<unsigned short>(port)};
}

std::string urlOf(const tcp::endpoint& endpoint) {
  const auto address = endpoint.address();
  const std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  return "http://" + host + ":" + std::to_string(endpoint.port());
}

}  // namespace

int runServer(const ServerOptions& options) {
  core::LogLevel level;
  if (!core::parseLogLevel(options.logLevel, level)) {
    std::cerr << "--log-level must be debug, info, warning or error\n";
    return 2;
  }
  core::setLogLevel(level);

  const admin::DataDirectory directory{options.dataDir};
  directory.create();
  // The lock is taken before storage is opened or the admin socket file is replaced, since both
  // assume no other server uses the directory.
  admin::DataDirectoryLock lock(directory);
  if (!lock.held()) {
    std::cerr << "another zorvane-server is using the data directory " << options.dataDir << "\n";
    return 1;
  }
  const tcp::endpoint endpoint = parseListenAddress(options.listen);

  storage::SqliteStorage storage(directory.database());
  auth::SqliteAccountStorage accountStorage(directory.database());
  std::unique_ptr<mail::Mailer> mailer =
      options.smtpUrl.empty()
          ? mail::makeOutboxMailer(options.outbox.empty() ? directory.outbox() : std::filesystem::path(options.outbox),
                                   options.mailFrom)
          : mail::makeSmtpMailer(options.smtpUrl, options.mailFrom);

  // Declared before the io_contexts: sessions still queued in them when they go use these.
  http::Router router;
  http::OriginPolicy origins(options.corsOrigins);
  http::Metrics metrics;
  store::DocumentStore documentStore(storage);
  // Uses at least two I/O threads, even when hardware_concurrency reports 1 or 0.
  http::IoPool pool(std::max(2u, std::thread::hardware_concurrency()));
  net::io_context& io = pool.primary();
  net::thread_pool workers(4);

  http::Server server(pool, {router, origins, "/v1/store/listen", {}, metrics, {}});
  server.listen(endpoint);
  // Read after listen so the URL shows the bound endpoint. It is also the public URL given to the
  // account service when none is configured.
  const std::string boundUrl = urlOf(server.localEndpoint());
  auth::AccountService accounts(accountStorage, auth::TokenSigner::loadOrCreate(directory.signingKey()),
                                *mailer, {options.publicUrl.empty() ? boundUrl : options.publicUrl});
  functions::Functions functions(documentStore, accounts);
  api::Services services{documentStore, accounts, functions, workers, metrics};

  api::addStoreRoutes(router, services);
  api::addAuthRoutes(router, services);
  api::addFunctionRoutes(router, services);
  api::addOperationsRoutes(router, services);
  std::optional<http::StaticFiles> files;
  if (!options.webRoot.empty()) {
    files.emplace(options.webRoot);
    // With a web root set, any request that no route matches is served from it as a static file.
    router.setFallback([&files](const http::Request& request, http::Respond respond) {
      respond(files->serve(request));
    });
  }
  server.setWebSocketProtocol([&](std::weak_ptr<http::WebSocketChannel> channel) {
    return std::make_unique<api::ListenProtocol>(documentStore, accounts, std::move(channel));
  });
  admin::AdminSocket adminSocket(io, workers, documentStore, directory.adminSocket());

  net::signal_set signals(io, SIGINT, SIGTERM);
  net::steady_timer shutdownTimer(io);
  // Shutdown order: stop taking HTTP and admin connections, let the store finish queued commits,
  // and close listener sockets. Pending writes then get 500 ms before the pool stops, which lets
  // pool.run return.
  signals.async_wait([&](boost::system::error_code error, int) {
    if (error) return;
    core::logInfo("shutting down");
    server.stopAccepting();
    adminSocket.close();
    // Commits already queued are stored and answered; then the listeners are told goodbye.
    documentStore.stop();
    server.closeWebSockets();
    shutdownTimer.expires_after(std::chrono::milliseconds(500));
    shutdownTimer.async_wait([&](boost::system::error_code) { pool.stop(); });
  });

  core::logInfo("listening on " + boundUrl);
  std::cout << "zorvane-server listening on " << boundUrl << std::endl;

  pool.run();
  // After the I/O threads end, join waits for queued worker tasks to finish before the locals they
  // use are destroyed.
  workers.join();
  core::logInfo("stopped");
  return 0;
}

}  // namespace zorvane::app
