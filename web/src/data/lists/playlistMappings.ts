/** The per-playlist mappings drawn from the cached entries of every listed playlist. */
import type { PlaylistRecord, PlaylistSongs } from '../model/types';

export interface PlaylistMappings {
  /** Playlist id to its song ids (empty while its entries have not arrived). */
  playlistSongsMapping: Record<string, string[]>;
  /** Playlist id to song id to order. */
  playlistSongsOrders: Record<string, Record<string, number>>;
  /** Playlist id to the owner of its entries (absent while it has none). */
  playlistSongsUserIds: Record<string, string | undefined>;
}

export const EMPTY_PLAYLIST_MAPPINGS: PlaylistMappings = {
  playlistSongsMapping: {},
  playlistSongsOrders: {},
  playlistSongsUserIds: {},
};

/** The mappings of the listed playlists from their cached entries. */
export function buildPlaylistMappings(
  playlists: readonly PlaylistRecord[],
  entriesOf: (playlistId: string) => PlaylistSongs | undefined,
): PlaylistMappings {
  const mappings: PlaylistMappings = { playlistSongsMapping: {}, playlistSongsOrders: {}, playlistSongsUserIds: {} };
  for (const playlist of playlists) {
    const entries = entriesOf(playlist.id);
    mappings.playlistSongsMapping[playlist.id] = entries?.songIds ?? [];
    mappings.playlistSongsOrders[playlist.id] = entries?.orders ?? {};
    mappings.playlistSongsUserIds[playlist.id] = entries?.userId;
  }
  return mappings;
}
