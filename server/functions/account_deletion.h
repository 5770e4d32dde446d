#pragma once

#include <string>

#include "core/time.h"
#include "store/sequencer.h"

namespace zorvane::functions {

// Deletes every document `uid` owns (songs, playlists, playlist entries, queue entries, session,
// user record) and takes `uid` out of every share list and `email` out of every collaborator
// list of other users' documents. Runs inside an exclusive transaction.
void deleteUserDocuments(store::TransactionContext& context, const std::string& uid,
                         const std::string& email, core::Micros now);

}  // namespace zorvane::functions
