#pragma once

#include <string>

#include "core/time.h"
#include "model/document_path.h"
#include "store/sequencer.h"

namespace zorvane::functions {

// Takes a collaborator out of a playlist: their address out of `collaborators`, their id out of
// `shareUserIds` (with `isShared` and `updatedAt`), then their id out of the share list of every
// song of the playlist that no other playlist of the owner still shares with them, and every
// entry of those songs set to its song's list. Lists that are already right are not written.
// Runs inside an exclusive transaction. Throws ApiError not-found when the playlist is missing;
// a caller who is no collaborator changes nothing.
void removeCollaborator(store::TransactionContext& context, const std::string& playlistId,
                        const std::string& uid, const std::string& email, core::Micros now);

}  // namespace zorvane::functions
