/** The all-songs filter that hides the songs of chosen playlists. */
import type { SongRecord } from '../model/types';
import type { PlaylistMappings } from './playlistMappings';

/**
 * The songs that belong to none of the given playlists (all songs when none are given).
 *
 * A song belongs to a playlist when the playlist holds its `songId` and the song's owner (the
 * part of its document id before the first colon) owns the playlist's entries. Two users may
 * hold the same `songId` (both took the song from the external index); only the copy of the
 * playlist's owner belongs to it. For a document id without a colon the song id alone decides.
 */
export function hideSongsOfPlaylists<Song extends Pick<SongRecord, 'id' | 'songId'>>(
  songs: readonly Song[],
  playlistIds: readonly string[],
  mappings: PlaylistMappings,
): Song[] {
  if (playlistIds.length === 0) return [...songs];
  const hidden = playlistIds.map((playlistId) => ({
    songIds: new Set(mappings.playlistSongsMapping[playlistId] ?? []),
    owner: mappings.playlistSongsUserIds[playlistId],
  }));
  const belongs = (song: Song) => {
    const colon = song.id.indexOf(':');
    const owner = colon < 0 ? null : song.id.substring(0, colon);
    return hidden.some((playlist) => playlist.songIds.has(song.songId) && (owner === null || owner === playlist.owner));
  };
  return songs.filter((song) => !belongs(song));
}
