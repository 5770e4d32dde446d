// zorvane-server: the songbook's document store, accounts and functions, and the admin commands
// that operate on its data directory.
#include <sodium.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "admin/admin_commands.h"
#include "app/server_options.h"

int main(int argc, char** argv) {
  // sodium_init returns a negative number only on failure; 0 and 1 both mean the library is ready.
  if (sodium_init() < 0) {
    std::cerr << "zorvane-server: the crypto library failed to start\n";
    return 1;
  }
  zorvane::app::ServerOptions options;
  CLI::App app{"zorvane-server: document store with live listeners, accounts and callable "
               "functions for the Zorvane songbook."};
  // The empty default file name means no config file is read unless --config is given.
  app.set_config("--config", "", "Read these options from a TOML/INI file (data-dir = \"/srv/zorvane\", ...)");
  app.add_option("--listen", options.listen, "Address to serve HTTP and WebSocket on (HOST:PORT; port 0 picks one)")
      ->capture_default_str();
  app.add_option("--data-dir", options.dataDir, "Folder of the database, signing key, outbox and admin socket")
      ->capture_default_str();
  app.add_option("--web-root", options.webRoot,
                 "Serve the web application's files from this folder (unknown paths get index.html)");
  app.add_option("--cors-origin", options.corsOrigins,
                 "A browser origin allowed besides zorvane-app://localhost and the server's own (repeatable)");
  app.add_option("--outbox", options.outbox, "Folder that receives mails as .eml files when no SMTP server is set (default: DATA-DIR/outbox)");
  app.add_option("--smtp-url", options.smtpUrl, "Send mails through this SMTP server (smtp://[user:password@]host:port or smtps://...)");
  app.add_option("--mail-from", options.mailFrom, "Sender address of mails")->capture_default_str();
  app.add_option("--public-url", options.publicUrl, "Address of this server as users reach it, for links in mails (default: http://LISTEN)");
  app.add_option("--log-level", options.logLevel, "debug (one line per request), info, warning or error")
      ->capture_default_str();

  auto* admin = app.add_subcommand("admin", "Operators' commands on the data directory");
  // With require_subcommand(1), "admin" alone is a parse error: exactly one admin command must
  // follow it.
  admin->require_subcommand(1);
  // fallthrough lets options of the main command, such as --data-dir, appear after admin and after
  // its subcommands.
  admin->fallthrough();
  // Each subcommand binds its positionals to its own variables; only the variables of the parsed
  // subcommand are read later.
  std::string email, password, name, value, uid;
  auto* createUser = admin->add_subcommand("create-user", "Create an account and print its uid");
  createUser->add_option("EMAIL", email, "The account's address")->required();
  createUser->add_option("PASSWORD", password, "Its password (\"-\": read a line from standard input)")->required();
  createUser->fallthrough();
  auto* setVariable = admin->add_subcommand("set-variable", "Set variables/NAME to {\"value\": JSON}");
  setVariable->add_option("NAME", name, "The variable's name")->required();
  setVariable->add_option("JSON", value, "Its value as JSON")->required();
  setVariable->fallthrough();
  auto* exportUser = admin->add_subcommand("export-user", "Print everything a user owns as JSON");
  exportUser->add_option("UID", uid, "The user's id")->required();
  exportUser->fallthrough();

  std::string destination;
  auto* backup = admin->add_subcommand("backup", "Write a consistent copy of the database (also while the server runs)");
  backup->add_option("FILE", destination, "The new database file")->required();
  backup->fallthrough();

  // On a parse error or --help this returns from main with CLI11's exit code.
  CLI11_PARSE(app, argc, argv);

  // Built for every run, including the server, from --data-dir.
  const zorvane::admin::DataDirectory directory{options.dataDir};
  try {
    // Checked in order; a CLI11 subcommand converts to true only when it was parsed, so with no
    // subcommand the server runs.
    if (*createUser) return zorvane::admin::createUser(directory, email, password, std::cout, std::cerr);
    if (*setVariable) return zorvane::admin::setVariable(directory, name, value, std::cout, std::cerr);
    if (*exportUser) return zorvane::admin::exportUser(directory, uid, std::cout, std::cerr);
    if (*backup) return zorvane::admin::backup(directory, destination, std::cout, std::cerr);
    return zorvane::app::runServer(options);
  } catch (const std::exception& error) {
    std::cerr << "zorvane-server: " << error.what() << "\n";
    return 1;
  }
}
