/** The song that follows the shown one in the queue. */
import { isOwnSong } from '../../data/lists/ownership';
import type { QueueEntry, SongRecord } from '../../data/model/types';

/**
 * The queue entry after the one of `currentKey` (queue sorted by order) with its song from the
 * library: by document id for a key with a colon, else by `songId` among the user's own songs.
 * Null when the shown song is last, not queued, or the next song is not in the library.
 */
export function nextQueuedSong(
  queue: readonly QueueEntry[],
  currentKey: string,
  songs: readonly SongRecord[],
  userId: string,
): { song: SongRecord; queueKey: string } | null {
  const sorted = [...queue].sort((a, b) => a.order - b.order);
  const current = sorted.findIndex((entry) => entry.songId === currentKey);
  if (current < 0 || current === sorted.length - 1) return null;
  const queueKey = sorted[current + 1].songId;
  const song = queueKey.includes(':')
    ? songs.find((candidate) => candidate.id === queueKey)
    : songs.find((candidate) => candidate.songId === queueKey && isOwnSong(candidate, userId));
  return song ? { song, queueKey } : null;
}
