/** The colour stripe at a row's left edge: the colours of the playlists the song is in. */
import type { PlaylistRecord, SongRecord } from '../model/types';
import { ownerOf } from './ownership';
import type { PlaylistMappings } from './playlistMappings';

export const NO_STRIPE = 'transparent';

/** A stripe's CSS background: transparent, one plain colour, or a top-to-bottom gradient. */
export function stripeBackground(colors: readonly string[]): string {
  if (colors.length === 0) return NO_STRIPE;
  if (colors.length === 1) return colors[0];
  return `linear-gradient(to bottom, ${colors.join(', ')})`;
}

/**
 * Gives, for a song, the distinct non-null colours of the listed playlists that hold its
 * `songId` and belong to the song's owner (the user's own playlists for an own song, the
 * owner's playlists for a shared one), in the order of the playlist list.
 */
export function createStripeColors(
  playlists: readonly PlaylistRecord[],
  mappings: PlaylistMappings,
): (song: Pick<SongRecord, 'id' | 'songId' | 'userId'>) => string[] {
  const playlistsBySongId = new Map<string, PlaylistRecord[]>();
  for (const playlist of playlists) {
    if (!playlist.color) continue;
    for (const songId of mappings.playlistSongsMapping[playlist.id] ?? []) {
      const holding = playlistsBySongId.get(songId);
      if (holding) holding.push(playlist);
      else playlistsBySongId.set(songId, [playlist]);
    }
  }
  return (song) => {
    const owner = ownerOf(song);
    const colors = new Set<string>();
    for (const playlist of playlistsBySongId.get(song.songId) ?? []) {
      if (playlist.userId === owner) colors.add(playlist.color as string);
    }
    return [...colors];
  };
}
