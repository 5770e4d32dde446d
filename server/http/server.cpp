/*
 * Accepts connections on the primary io_context and hands each socket to an HttpSession on an
 * io_context chosen by the pool, along with that io_context's mailbox. The context's onWebSocket
 * hook records each upgraded session as a weak pointer under sessionsMutex_, so closeWebSockets
 * can reach the sessions still alive from any thread. The accept handler and the close in
 * stopAccepting both run on the acceptor's executor.
 */
#include "http/server.h"

#include <boost/asio/post.hpp>
#include <stdexcept>

#include "core/log.h"

namespace zorvane::http {

namespace net = boost::asio;
using net::ip::tcp;

Server::Server(IoPool& pool, ServerContext context)
    : pool_(pool),
      context_(std::move(context)),
      acceptor_(pool.primary()),
      retryTimer_(pool.primary()) {
  // One mailbox per io_context, indexed like the pool, so acceptNext can pair a socket with the
  // mailbox of the io_context it runs on.
  for (std::size_t i = 0; i < pool.size(); ++i) {
    mailboxes_.push_back(std::make_unique<WebSocketMailbox>(pool.at(i)));
  }
  context_.onWebSocket = [this](const std::shared_ptr<WebSocketSession>& session) {
    std::lock_guard lock(sessionsMutex_);
    // Forget ended sessions now and then, so the list stays as long as the open ones.
    if (webSockets_.size() >= 64 && webSockets_.size() == webSockets_.capacity()) {
      std::erase_if(webSockets_, [](const auto& weak) { return weak.expired(); });
    }
    webSockets_.push_back(session);
  };
}

void Server::listen(const tcp::endpoint& endpoint) {
  boost::system::error_code error;
  acceptor_.open(endpoint.protocol(), error);
  // Each step runs only if the earlier ones succeeded, so the message thrown is that of the first
  // failure.
  if (!error) acceptor_.set_option(net::socket_base::reuse_address(true), error);
  if (!error) acceptor_.bind(endpoint, error);
  if (!error) acceptor_.listen(net::socket_base::max_listen_connections, error);
  if (error) {
    throw std::runtime_error("cannot listen on " + endpoint.address().to_string() + ":" +
                             std::to_string(endpoint.port()) + ": " + error.message());
  }
  acceptNext();
}

void Server::setWebSocketProtocol(WebSocketProtocolFactory factory) {
  context_.webSocketProtocol = std::move(factory);
}

tcp::endpoint Server::localEndpoint() const { return acceptor_.local_endpoint(); }

void Server::acceptNext() {
  const std::size_t index = pool_.next();
  // The socket is created on the chosen io_context, and index picks the matching mailbox.
  acceptor_.async_accept(pool_.at(index), [this, index](boost::system::error_code error,
                                                         tcp::socket socket) {
    // Closing the acceptor in stopAccepting ends the accept loop here.
    if (error == net::error::operation_aborted) return;
    if (error) {
      // Out of file descriptors, for example: keep serving the open connections and try again
      // a little later.
      core::logWarning("accepting a connection failed: " + error.message());
      retryTimer_.expires_after(std::chrono::milliseconds(100));
      retryTimer_.async_wait([this](boost::system::error_code waited) {
        // A wait cancelled by stopAccepting does not restart accepting.
        if (!waited) acceptNext();
      });
      return;
    }
    // A failure to set no-delay is ignored; the connection is served anyway.
    socket.set_option(tcp::no_delay(true), error);
    std::make_shared<HttpSession>(std::move(socket), context_, *mailboxes_[index])->start();
    acceptNext();
  });
}

void Server::stopAccepting() {
  // Posted to the acceptor's executor so the close cannot interleave with an accept handler
  // running there.
  net::post(acceptor_.get_executor(), [this] {
    boost::system::error_code ignored;
    retryTimer_.cancel();
    acceptor_.close(ignored);
  });
}

void Server::closeWebSockets() {
  std::lock_guard lock(sessionsMutex_);
  for (const auto& weak : webSockets_) {
    // closeWith only queues the close through the session's mailbox, so no socket is touched on
    // this thread.
    if (auto session = weak.lock()) session->closeWith(1001, "server shutting down");
  }
  webSockets_.clear();
}

}  // namespace zorvane::http
