/**
 * The queue operations the data layer itself needs: reading the queue, taking a song off it,
 * the clean-up of entries whose song is gone, and the next order. (The queue control and its
 * mutations build on these.)
 */
import { getCloud } from '../../cloud';
import { fieldEquals } from '../filters';
import { COLLECTIONS, documentPath } from '../model/collections';
import { ownerOfSongDocumentId } from '../model/ids';
import { readQueueEntry } from '../model/records';
import type { QueueEntry, SongRecord } from '../model/types';
import { writeWithoutWaiting } from '../writeWithoutWaiting';

/** Order keys are spaced this far apart. */
export const ORDER_STEP = 1000;

/** The document id of a user's queue entry for a queue key. */
export function queueEntryId(userId: string, queueKey: string): string {
  return `${userId}:${queueKey}`;
}

/**
 * The next order as the queue listener computes it: start at 1000 and, for each entry in the
 * order delivered, move to its order plus 1000 when that order is at least the current value.
 */
export function nextOrderOf(entries: readonly QueueEntry[]): number {
  let next = ORDER_STEP;
  for (const entry of entries) if (entry.order >= next) next = entry.order + ORDER_STEP;
  return next;
}

/** The user's queue entries and the order for the next song (one-off read). */
export async function fetchQueue(userId: string): Promise<{ entries: QueueEntry[]; nextQueueOrder: number }> {
  const docs = await getCloud().store.getCollection(COLLECTIONS.queues, fieldEquals('userId', userId));
  const entries = docs.map((doc) => readQueueEntry(doc.id, doc.data ?? {}, true));
  const largest = entries.reduce((max, entry) => Math.max(max, entry.order), -Infinity);
  return { entries, nextQueueOrder: Math.max(ORDER_STEP, largest + ORDER_STEP) };
}

/**
 * Takes a song off the queue without waiting for the server; gives back the key. (Deleting an
 * entry that is already gone succeeds at the server, so only a malformed key can fail here.)
 */
export async function removeFromQueue(userId: string, queueKey: string): Promise<string> {
  try {
    writeWithoutWaiting(getCloud().store.deleteDocument(documentPath('queues', queueEntryId(userId, queueKey))));
    return queueKey;
  } catch (error) {
    console.error('Error removing song from queue:', error);
    throw new Error('Failed to remove song from queue');
  }
}

/** The queue keys of the songs in a library list: own songs by song id, shared ones by document id. */
function existingQueueKeys(userId: string, songs: readonly SongRecord[]): Set<string> {
  const keys = new Set<string>();
  for (const song of songs) {
    const owner = song.userId || ownerOfSongDocumentId(song.id);
    keys.add(owner === userId ? song.songId : song.id);
  }
  return keys;
}

/** Deletes, in one batch, every queue entry whose song is not in the library list. */
export async function cleanupQueue(userId: string, entries: readonly QueueEntry[], songs: readonly SongRecord[]): Promise<void> {
  try {
    const keys = existingQueueKeys(userId, songs);
    const orphans = entries.filter((entry) => !keys.has(entry.songId));
    if (orphans.length === 0) return;
    writeWithoutWaiting(
      getCloud().store.writeBatch(orphans.map((entry) => ({ type: 'delete', path: documentPath('queues', entry.id) }))),
    );
  } catch (error) {
    console.error('Error cleaning up queue:', error);
    throw new Error('Failed to cleanup queue');
  }
}
