#pragma once

#include <iosfwd>
#include <string>

#include "admin/data_directory.h"

namespace zorvane::admin {

// `zorvane-server admin ...`: operators' commands on a data directory. Each writes its result to
// `out`, its failure to `err`, and returns the process exit code.

// Creates an account and prints its uid. PASSWORD "-" reads the password from standard input.
int createUser(const DataDirectory& directory, const std::string& email,
               const std::string& password, std::ostream& out, std::ostream& err);

// Sets variables/NAME to {"value": JSON}. Goes through the running server when there is one, so
// that open listeners see the change.
int setVariable(const DataDirectory& directory, const std::string& name,
                const std::string& jsonValue, std::ostream& out, std::ostream& err);

// Prints everything the user owns as JSON: the account (without its password hash) and every
// document of the user, by collection.
int exportUser(const DataDirectory& directory, const std::string& uid, std::ostream& out,
               std::ostream& err);

// Writes a consistent copy of the database to `destination` (an online backup: the server may
// keep running and committing meanwhile).
int backup(const DataDirectory& directory, const std::string& destination, std::ostream& out,
           std::ostream& err);

}  // namespace zorvane::admin
