/*
 * Takes one user out of a playlist's sharing and carries the change through the owner's songs and
 * playlist entries, all in the caller's transaction. removeCollaborator edits and writes the
 * playlist first. It then uses ownedBy to load the owner's other playlists, playlist entries and
 * songs, and works out which songs of this playlist are still shared with the user through some
 * other playlist. Songs that are not lose the uid, and each entry's share list is aligned with its
 * song's resulting list. Parsed pairs a path with its parsed object so edits can be written back.
 */
#include "functions/share_lists.h"

#include <map>
#include <set>

#include "core/api_error.h"
#include "functions/document_edits.h"

namespace zorvane::functions {
namespace {

namespace json = boost::json;

struct Parsed {
  model::DocumentPath path;
  json::object data;
};

// Matches on the userId field equal to owner. json::parse throws on invalid text, and as_object
// throws when the stored value is not an object.
std::vector<Parsed> ownedBy(store::TransactionContext& context, const std::string& collection,
                            const std::string& owner) {
  std::vector<Parsed> documents;
  for (auto& stored : context.query(
           {collection, model::Filter::equals("userId", json::string(owner)), {}})) {
    json::value data = json::parse(stored.data);
    documents.push_back({std::move(stored.path), std::move(data.as_object())});
  }
  return documents;
}

// Missing and non-string fields both read as "", so callers treat an empty result as absent.
std::string field(const json::object& data, std::string_view name) {
  const auto* value = data.if_contains(name);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

// A song's songId, which a missing field gives as the part of its id after "owner:".
std::string songIdOf(const Parsed& song, const std::string& owner) {
  std::string songId = field(song.data, "songId");
  if (!songId.empty()) return songId;
  const std::string& id = song.path.id;
  // With owner "u1", an id "u1:abc" gives "abc"; an id "x" without the prefix is returned whole.
  return id.starts_with(owner + ":") ? id.substr(owner.size() + 1) : id;
}

}  // namespace

void removeCollaborator(store::TransactionContext& context, const std::string& playlistId,
                        const std::string& uid, const std::string& email, core::Micros now) {
  const model::DocumentPath playlistPath{"playlists", playlistId};
  const store::DocumentState stored = context.get(playlistPath);
  if (!stored.exists()) throw core::ApiError::notFound("No such playlist.");

  json::object playlist = *stored.data;
  const bool wasShareUser = removeFromList(playlist, "shareUserIds", uid);
  // With an empty email, only the uid list is searched.
  const bool wasCollaborator = !email.empty() && removeFromList(playlist, "collaborators", email);
  // The user was in neither list, so nothing is written and the playlist's updatedAt stays as it
  // was.
  if (!wasShareUser && !wasCollaborator) return;
  const std::string updatedAt = core::formatMillis(now);
  // isShared is recomputed from both lists after the removal; for example, removing the last
  // collaborator while a share id remains still leaves true.
  playlist["isShared"] = !textList(playlist, "collaborators").empty() ||
                         !textList(playlist, "shareUserIds").empty();
  playlist["updatedAt"] = updatedAt;
  const std::string owner = field(playlist, "userId");
  context.put(playlistPath, playlist);
  // Without an owner there is nothing to query the songs and entries by, so propagation stops
  // after the playlist write.
  if (owner.empty()) return;

  // Which playlists still share with the user, this one as just written.
  std::set<std::string> sharingPlaylists;
  for (const auto& other : ownedBy(context, "playlists", owner)) {
    // This playlist is excluded by id, since it no longer shares with the user.
    if (other.path.id != playlistId && listContains(other.data, "shareUserIds", uid)) {
      sharingPlaylists.insert(other.path.id);
    }
  }

  const std::vector<Parsed> entries = ownedBy(context, "playlistsSongs", owner);
  std::set<std::string> songsOfPlaylist;
  std::map<std::string, std::set<std::string>> playlistsOfSong;
  for (const auto& entry : entries) {
    const std::string songId = field(entry.data, "songId");
    const std::string entryPlaylist = field(entry.data, "playlistId");
    // Entries without a songId group under "" in playlistsOfSong.
    playlistsOfSong[songId].insert(entryPlaylist);
    if (entryPlaylist == playlistId) songsOfPlaylist.insert(songId);
  }

  // Each song of the playlist keeps the user only while another playlist containing it shares
  // with them.
  std::map<std::string, std::vector<std::string>> resultingLists;
  for (auto& song : ownedBy(context, "userSongs", owner)) {
    const std::string songId = songIdOf(song, owner);
    if (!songsOfPlaylist.contains(songId)) continue;
    bool stillShared = false;
    // For example, a song in this playlist and in playlist B stays shared when B's shareUserIds
    // still holds uid; if it is only in this playlist, stillShared stays false.
    for (const auto& containing : playlistsOfSong[songId]) {
      stillShared = stillShared || sharingPlaylists.contains(containing);
    }
    // removeFromList returns false when the uid was not on the song, so an unchanged song is not
    // rewritten.
    if (!stillShared && removeFromList(song.data, "shareUserIds", uid)) {
      song.data["updatedAt"] = updatedAt;
      context.put(song.path, song.data);
    }
    // Every song of this playlist gets an entry here, changed or not, so entries can be compared
    // against it below.
    resultingLists[songId] = textList(song.data, "shareUserIds");
  }

  // Taken by copy because entries is const. Entries of any playlist are visited, not only this
  // one, so every entry of an affected song follows that song's list.
  for (auto entry : entries) {
    auto list = resultingLists.find(field(entry.data, "songId"));
    if (list == resultingLists.end() || textList(entry.data, "shareUserIds") == list->second) {
      continue;
    }
    entry.data["shareUserIds"] = toJsonArray(list->second);
    entry.data["updatedAt"] = updatedAt;
    context.put(entry.path, std::move(entry.data));
  }
}

}  // namespace zorvane::functions
