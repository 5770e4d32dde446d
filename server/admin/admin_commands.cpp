/*
 * Implements operator commands on a data directory: creating an account, setting a variable,
 * exporting one user's data and backing up the database. Most open the SQLite database under the
 * directory directly. setVariable first tries the directory lock; when it cannot get the lock, it
 * sends the change as JSON over the holder's admin socket and prints the reply. Results go to out
 * and failures to err. The return value is the exit code: 0 on success, 1 on failure, 2 when
 * set-variable gets invalid JSON.
 */
#include "admin/admin_commands.h"

#include <boost/json.hpp>
#include <iostream>
#include <sqlite3.h>

#include "admin/admin_socket.h"
#include "admin/variables.h"
#include "auth/account_service.h"
#include "auth/sqlite_account_storage.h"
#include "core/api_error.h"
#include "core/time.h"
#include "storage/sqlite.h"
#include "storage/sqlite_storage.h"
#include "store/document_store.h"
#include "store/snapshot_messages.h"

namespace zorvane::admin {
namespace {

namespace json = boost::json;

// Mail is not sent by admin commands; they only need something to hand to the account service.
class NoMail final : public mail::Mailer {
 public:
  // Does nothing, so any mail the account service tries to send during these commands is dropped.
  void send(const mail::MailMessage&) override {}
};

// False (with a message) when the directory holds no database yet.
bool hasDatabase(const DataDirectory& directory, const char* command, std::ostream& err) {
  // Only checks that the database path exists; its contents are not examined.
  if (std::filesystem::exists(directory.database())) return true;
  err << command << ": no database in " << directory.root.string() << "\n";
  return false;
}

}  // namespace

int createUser(const DataDirectory& directory, const std::string& email,
               const std::string& password, std::ostream& out, std::ostream& err) {
  std::string secret = password;
  // With "-", one line is read from standard input, without its newline, and used as the password.
  if (secret == "-") std::getline(std::cin, secret);
  try {
    directory.create();
    auth::SqliteAccountStorage accounts(directory.database());
    NoMail mailer;
    auth::AccountService service(accounts, auth::TokenSigner::loadOrCreate(directory.signingKey()),
                                 mailer, {});
    // Only the new account's uid is printed. Only ApiError is caught below, so other exceptions
    // propagate to the caller.
    out << service.createUser(email, secret).uid << "\n";
    return 0;
  } catch (const core::ApiError& error) {
    err << "create-user: " << error.code() << ": " << error.what() << "\n";
    return 1;
  }
}

int setVariable(const DataDirectory& directory, const std::string& name,
                const std::string& jsonValue, std::ostream& out, std::ostream& err) {
  boost::system::error_code parseError;
  // Parsing with an error code reports invalid JSON as exit code 2 instead of throwing.
  json::value value = json::parse(jsonValue, parseError);
  if (parseError) {
    err << "set-variable: the value is not valid JSON\n";
    return 2;
  }
  directory.create();
  // Holding the lock means no server owns the directory, so the store is written directly while
  // the lock lives until return. If the lock is not held, the change goes through the running
  // server instead.
  DataDirectoryLock lock(directory);
  if (!lock.held()) {
    // Sends {"op":"set-variable","name":...,"value":...}; an empty answer means the holder did not
    // respond on the socket.
    const auto answer = AdminSocket::request(
        directory.adminSocket(),
        json::serialize(json::object{{"op", "set-variable"}, {"name", name}, {"value", value}}));
    if (!answer) {
      err << "set-variable: a server holds " << directory.root.string()
          << " but does not answer on its admin socket\n";
      return 1;
    }
    boost::system::error_code error;
    json::value reply = json::parse(*answer, error);
    // An answer that is not JSON, not an object, or that carries an "error" key is printed raw to
    // err with exit code 1.
    if (error || !reply.is_object() || reply.as_object().contains("error")) {
      err << "set-variable: " << *answer << "\n";
      return 1;
    }
    out << json::serialize(reply) << "\n";
    return 0;
  }
  try {
    storage::SqliteStorage storage(directory.database());
    store::DocumentStore store(storage);
    // The direct path prints the commit time returned by the store overload of setVariable, as
    // {"commitTime": ...}.
    out << json::serialize(json::object{{"commitTime", admin::setVariable(store, name, value)}})
        << "\n";
    return 0;
  } catch (const core::ApiError& error) {
    err << "set-variable: " << error.code() << ": " << error.what() << "\n";
    return 1;
  }
}

int exportUser(const DataDirectory& directory, const std::string& uid, std::ostream& out,
               std::ostream& err) {
  // Export only reads and takes no lock. The account and the documents are read through two
  // separate handles on the same database file.
  if (!hasDatabase(directory, "export-user", err)) return 1;
  storage::SqliteStorage storage(directory.database());
  auth::SqliteAccountStorage accounts(directory.database());

  json::object result;
  // A missing account yields "account": null, and the documents are still collected.
  if (auto account = accounts.findByUid(uid)) {
    result["account"] = {{"uid", account->uid},
                         {"email", account->email},
                         {"emailVerified", account->emailVerified},
                         {"creationTime", account->createdMs},
                         {"lastSignInTime", account->lastSignInMs}};
  } else {
    result["account"] = nullptr;
  }

  json::object documents;
  // Every collection passed in gets an array, even an empty one. Each document is encoded with its
  // path and version and then parsed back, so it nests as JSON rather than as a string.
  auto add = [&](const std::string& collection, std::vector<storage::StoredDocument> found) {
    json::array& list = documents[collection].emplace_array();
    for (const auto& document : found) {
      list.push_back(json::parse(store::encodeDocument(document.path, &document.data, document.version)));
    }
  };
  const json::string owner(uid);
  // These three collections are filtered on their userId field equalling the uid.
  for (const char* collection : {"userSongs", "playlists", "playlistsSongs"}) {
    add(collection, storage.query({collection, model::Filter::equals("userId", owner), {}}));
  }
  // Queues use no filter; instead the query carries uid + ":" as its third part, e.g. "u1:" for
  // uid u1.
  add("queues", storage.query({"queues", std::nullopt, uid + ":"}));
  // Sessions and users hold at most one document per user, the one whose id is the uid itself.
  for (const char* collection : {"sessions", "users"}) {
    std::vector<storage::StoredDocument> found;
    if (auto document = storage.get({collection, uid})) found.push_back(std::move(*document));
    add(collection, std::move(found));
  }
  result["documents"] = std::move(documents);
  out << json::serialize(result) << "\n";
  return 0;
}

int backup(const DataDirectory& directory, const std::string& destination, std::ostream& out,
           std::ostream& err) {
  if (!hasDatabase(directory, "backup", err)) return 1;
  // An existing destination is refused, so a backup never overwrites a file, and the cleanup below
  // only removes a file this command started.
  if (std::filesystem::exists(destination)) {
    err << "backup: " << destination << " exists; choose a new file\n";
    return 1;
  }
  try {
    using storage::sqlite::Connection;
    // The source is opened read-only; the copy is made through the connection's backupTo.
    Connection source(directory.database(), Connection::Mode::readOnly);
    source.backupTo(destination);
  } catch (const storage::sqlite::Error& error) {
    // sqlite3_errstr turns the error code into its message. The partial destination is removed so
    // that no half-written copy remains.
    err << "backup: " << sqlite3_errstr(error.code()) << "\n";
    std::filesystem::remove(destination);
    return 1;
  }
  out << "backup written to " << destination << "\n";
  return 0;
}

}  // namespace zorvane::admin
