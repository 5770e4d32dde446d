/**
 * The queue operations on "queues": reading the queue, adding, taking off, completing and
 * reordering songs, the clean-up of entries whose song is gone, and the next order. Every write
 * goes out without waiting for the server.
 */
import { getCloud } from '../../cloud';
import { failingAs } from '../failingAs';
import { fieldEquals } from '../filters';
import { COLLECTIONS, documentPath } from '../model/collections';
import { ownerOfSongDocumentId, songDocumentId } from '../model/ids';
import { readQueueEntry } from '../model/records';
import { toTimestampString } from '../model/time';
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

/**
 * The queue key of a song for a user: its `songId` when the user owns it, its document id
 * (ownerId:songId) when it is shared with the user.
 */
export function queueKeyOf(song: Pick<SongRecord, 'id' | 'songId' | 'userId'>, userId: string): string {
  const owner = song.userId || ownerOfSongDocumentId(song.id);
  return owner === userId ? song.songId : song.id;
}

/** The user's queue entries and the order for the next song (one-off read). */
export async function fetchQueue(userId: string): Promise<{ entries: QueueEntry[]; nextQueueOrder: number }> {
  const docs = await getCloud().store.getCollection(COLLECTIONS.queues, fieldEquals('userId', userId));
  const entries = docs.map((doc) => readQueueEntry(doc.id, doc.data ?? {}, true));
  const largest = entries.reduce((max, entry) => Math.max(max, entry.order), -Infinity);
  return { entries, nextQueueOrder: Math.max(ORDER_STEP, largest + ORDER_STEP) };
}

/**
 * Queues a song under its key with the given order (an already queued key gets a new order and
 * time); gives back the key. A key that already begins with the user's id and a colon is taken
 * as the entry's document id, and the part after that colon is stored as the key.
 */
export function addToQueue(userId: string, queueKey: string, order: number): Promise<string> {
  return failingAs('Error adding song to queue by songId:', 'Failed to add song to queue by songId', () => {
    const ownPrefix = `${userId}:`;
    const storedKey = queueKey.startsWith(ownPrefix) ? queueKey.substring(ownPrefix.length) : queueKey;
    writeWithoutWaiting(
      getCloud().store.setDocument(documentPath('queues', queueEntryId(userId, storedKey)), {
        songId: storedKey,
        userId,
        order,
        addedAt: toTimestampString(new Date()),
      }),
    );
    return queueKey;
  });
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

/**
 * Takes a completed song off the queue; an own song (a key without a colon) is also stamped as
 * played now. A shared song gets no played time: its record belongs to somebody else.
 */
export function markPlayedFromQueue(
  userId: string,
  entry: Pick<QueueEntry, 'songId'> | undefined,
  queueKey: string,
): Promise<void> {
  return failingAs('Error marking song as played from queue:', 'Failed to mark song as played from queue', async () => {
    await removeFromQueue(userId, entry?.songId ?? queueKey);
    if (queueKey.includes(':')) return;
    const now = toTimestampString(new Date());
    writeWithoutWaiting(
      getCloud().store.updateDocument(documentPath('songs', songDocumentId(userId, queueKey)), {
        lastPlayedDatetime: now,
        updatedAt: now,
      }),
    );
  });
}

/** Changes the order of one queued song. */
export function updateQueueSongOrder(userId: string, queueKey: string, order: number): Promise<void> {
  return failingAs('Error updating queue song order:', 'Failed to update queue song order', () =>
    writeWithoutWaiting(getCloud().store.updateDocument(documentPath('queues', queueEntryId(userId, queueKey)), { order })),
  );
}

/** Changes the orders of several queued songs in one batch. */
export function batchUpdateQueueSongOrders(
  userId: string,
  orders: readonly { queueKey: string; order: number }[],
): Promise<void> {
  return failingAs('Error batch updating queue song orders:', 'Failed to batch update queue song orders', () =>
    writeWithoutWaiting(
      getCloud().store.writeBatch(
        orders.map(({ queueKey, order }) => ({
          type: 'update',
          path: documentPath('queues', queueEntryId(userId, queueKey)),
          data: { order },
        })),
      ),
    ),
  );
}

/** The queue keys of the songs in a library list: own songs by song id, shared ones by document id. */
function existingQueueKeys(userId: string, songs: readonly SongRecord[]): Set<string> {
  const keys = new Set<string>();
  for (const song of songs) keys.add(queueKeyOf(song, userId));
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
