/** Reading playlists and their entries, and removing a song from every playlist. */
import type { QueryClient } from '@tanstack/react-query';
import { getCloud } from '../../cloud';
import { fieldEquals, ownedOrSharedWith } from '../filters';
import { COLLECTIONS } from '../model/collections';
import { readPlaylist, readPlaylistEntry, toPlaylistSongs } from '../model/records';
import type { PlaylistEntry, PlaylistRecord, PlaylistSongs } from '../model/types';
import { queryKeys } from '../queryKeys';

/** The filter of one playlist's entries visible to the user. */
export function playlistEntriesFilter(playlistId: string, userId: string) {
  return { type: 'and' as const, filters: [fieldEquals('playlistId', playlistId), ownedOrSharedWith(userId)] };
}

/** Every playlist the user owns or that is shared with the user. */
export async function fetchPlaylists(userId: string): Promise<PlaylistRecord[]> {
  try {
    const docs = await getCloud().store.getCollection(COLLECTIONS.playlists, ownedOrSharedWith(userId));
    return docs.map((doc) => readPlaylist(doc.id, doc.data ?? {}));
  } catch (error) {
    console.error('Error getting playlists:', error);
    throw new Error('Failed to get playlists');
  }
}

/** One playlist's entries visible to the user. */
export async function fetchPlaylistSongs(userId: string, playlistId: string): Promise<PlaylistSongs> {
  try {
    const docs = await getCloud().store.getCollection(COLLECTIONS.playlistsSongs, playlistEntriesFilter(playlistId, userId));
    return toPlaylistSongs(docs.map((doc) => readPlaylistEntry(doc.id, doc.data ?? {})));
  } catch (error) {
    console.error('Error fetching playlist songs:', error);
    throw new Error('Failed to fetch playlist songs');
  }
}

/** Reads every entry visible to the user and writes each playlist's entries to its cache entry. */
export async function fetchAllPlaylistSongs(userId: string, client: QueryClient): Promise<void> {
  const docs = await getCloud().store.getCollection(COLLECTIONS.playlistsSongs, ownedOrSharedWith(userId));
  const byPlaylist = new Map<string, PlaylistEntry[]>();
  for (const doc of docs) {
    const entry = readPlaylistEntry(doc.id, doc.data ?? {});
    const entries = byPlaylist.get(entry.playlistId) ?? [];
    entries.push(entry);
    byPlaylist.set(entry.playlistId, entries);
  }
  for (const [playlistId, entries] of byPlaylist) {
    client.setQueryData(queryKeys.playlistSongs(playlistId), toPlaylistSongs(entries));
  }
}

/** Deletes, in one batch waited for, every entry of the user's for a song. */
export async function removeSongFromAllPlaylists(userId: string, songId: string): Promise<void> {
  try {
    const store = getCloud().store;
    const docs = await store.getCollection(COLLECTIONS.playlistsSongs, {
      type: 'and',
      filters: [fieldEquals('userId', userId), fieldEquals('songId', songId)],
    });
    await store.writeBatch(docs.map((doc) => ({ type: 'delete', path: doc.path })));
  } catch (error) {
    console.error('Error removing song from all playlists:', error);
    throw new Error('Failed to remove song from all playlists');
  }
}
