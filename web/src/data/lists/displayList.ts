/**
 * The song list of the current sidebar view, computed from the cached library, queue and
 * playlists: the view's own selection and order, then the 12-hour filter and, in the all-songs
 * view, the playlist filter.
 */
import { authorKey } from '../model/authorKey';
import type { PlaylistRecord, QueueEntry, SongRecord } from '../model/types';
import type { SelectedView } from '../stores/appStore';
import { collatorFor, sortNaturally } from './naturalOrder';
import { isOwnSong, ownerOf } from './ownership';
import { notPlayedRecently } from './playedFilter';
import type { PlaylistMappings } from './playlistMappings';
import { hideSongsOfPlaylists } from './playlistFilter';

export interface DisplayListInput {
  view: SelectedView;
  /** The library list: own and shared songs. */
  songs: readonly SongRecord[];
  /** The signed-in user, or null. */
  userId: string | null;
  /** The queue entries (provisional ones while a reorder is being written). */
  queue: readonly QueueEntry[];
  playlists: readonly PlaylistRecord[];
  /** The playlist mappings (with provisional orders while a reorder is being written). */
  mappings: PlaylistMappings;
  filterNonPlayed: boolean;
  playlistFilter: readonly string[];
  /** The current time in milliseconds; the 12-hour threshold is taken from it. */
  now: number;
  /** The collation for titles beyond ASCII. */
  collator?: Intl.Collator;
}

export interface DisplayList {
  songs: SongRecord[];
  isQueueOpen: boolean;
  isPlaylistOpen: boolean;
}

const byTitle = (song: SongRecord) => song.title;

/** Sorts by a numeric order, keeping the previous order of equal orders. */
function sortByOrder<Item>(items: Item[], orderOf: (item: Item) => number): Item[] {
  return items.sort((a, b) => orderOf(a) - orderOf(b));
}

/**
 * The queued songs in queue order. A key with a colon names a song by its document id (a shared
 * song); a key without one names an own song by its `songId`. Entries without a song are left out.
 */
function queueSongs(songs: readonly SongRecord[], queue: readonly QueueEntry[], userId: string | null): SongRecord[] {
  const byDocumentId = new Map<string, SongRecord>();
  const ownBySongId = new Map<string, SongRecord>();
  for (const song of songs) {
    byDocumentId.set(song.id, song);
    if (isOwnSong(song, userId)) ownBySongId.set(song.songId, song);
  }
  const matched: { song: SongRecord; order: number }[] = [];
  for (const entry of queue) {
    const song = entry.songId.includes(':') ? byDocumentId.get(entry.songId) : ownBySongId.get(entry.songId);
    if (song) matched.push({ song, order: entry.order ?? 0 });
  }
  return sortByOrder(matched, (item) => item.order).map((item) => item.song);
}

/** The songs of a playlist in its order: its song ids, owned by the playlist's owner. */
function playlistSongs(songs: readonly SongRecord[], playlist: PlaylistRecord | undefined, mappings: PlaylistMappings): SongRecord[] {
  if (!playlist) return [];
  const songIds = new Set(mappings.playlistSongsMapping[playlist.id] ?? []);
  const orders = mappings.playlistSongsOrders[playlist.id] ?? {};
  const members = songs.filter((song) => songIds.has(song.songId) && ownerOf(song) === playlist.userId);
  return sortByOrder(members, (song) => orders[song.songId] ?? 0);
}

function viewSongs(input: DisplayListInput, collator: Intl.Collator): SongRecord[] {
  const { view, songs } = input;
  if (view === 'all-songs') return sortNaturally(songs, byTitle, collator);
  if (view === 'queue-songs') return queueSongs(songs, input.queue, input.userId);
  switch (view.type) {
    case 'playlist':
      return playlistSongs(songs, input.playlists.find((playlist) => playlist.id === view.id), input.mappings);
    case 'author':
      return sortNaturally(
        songs.filter((song) => authorKey(song) === view.id),
        byTitle,
        collator,
      );
    case 'external-search':
      // External results come from the index, not from the library.
      return [];
  }
}

/** The list of the current view after its filters. */
export function computeDisplayList(input: DisplayListInput): DisplayList {
  const collator = input.collator ?? collatorFor();
  let songs = viewSongs(input, collator);
  if (input.filterNonPlayed) songs = songs.filter((song) => notPlayedRecently(song, input.now));
  if (input.view === 'all-songs') songs = hideSongsOfPlaylists(songs, input.playlistFilter, input.mappings);
  return {
    songs,
    isQueueOpen: input.view === 'queue-songs',
    isPlaylistOpen: typeof input.view === 'object' && input.view.type === 'playlist',
  };
}
