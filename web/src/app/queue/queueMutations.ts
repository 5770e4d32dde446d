/**
 * The queue operations as query-cache mutations. Add, Remove and Complete change the cached
 * queue and `isInQueue` before the write so the interface follows at once; reorders invalidate
 * the queue when written, so that it and every `isInQueue` entry are read again.
 */
import { useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import type { QueueEntry } from '../../data/model/types';
import { queueQueryOptions } from '../../data/queue/queueQueries';
import {
  addToQueue,
  batchUpdateQueueSongOrders,
  fetchQueue,
  markPlayedFromQueue,
  ORDER_STEP,
  queueEntryId,
  removeFromQueue,
  updateQueueSongOrder,
} from '../../data/queue/queueService';
import { queryKeys } from '../../data/queryKeys';

/** The next order counts as fresh this long for the add control; older, it is read again. */
export const NEXT_ORDER_FRESH_MS = 5 * 60 * 1000;

function cachedQueue(client: QueryClient): QueueEntry[] | undefined {
  return client.getQueryData<QueueEntry[]>(queryKeys.queue);
}

function queuedIn(queue: readonly QueueEntry[] | undefined, queueKey: string): boolean {
  return (queue ?? []).some((entry) => entry.songId === queueKey);
}

/** Stops reads of the queue and of the key's `isInQueue` that would overwrite a local change. */
async function cancelQueueReads(client: QueryClient, queueKey: string): Promise<void> {
  await Promise.all([
    client.cancelQueries({ queryKey: queryKeys.queue, exact: true }),
    client.cancelQueries({ queryKey: queryKeys.isInQueue(queueKey) }),
  ]);
}

/**
 * The order of a newly queued song: the cached next order, which the queue listener keeps above
 * every order in the queue. Until the listener has reported songs added here (it is renewed
 * after sign-in and on route changes) the cached queue already holds them while the next order
 * does not; then the song goes 1000 after the largest cached order instead of repeating one.
 */
export function orderForNewSong(nextOrder: number | undefined, queue: readonly QueueEntry[] | undefined): number {
  const cachedNext = nextOrder ?? ORDER_STEP;
  const largest = Math.max(-Infinity, ...(queue ?? []).map((entry) => entry.order));
  return cachedNext > largest ? cachedNext : largest + ORDER_STEP;
}

/**
 * Whether a queue key is queued: computed from the cached queue when first asked, then kept
 * and set by the mutations. A change of the queue from elsewhere (another device, a song
 * deleted) is followed too, so the control never offers the wrong buttons.
 */
export function useIsInQueue(userId: string | null, queueKey: string): boolean {
  const client = useQueryClient();
  const queue = useQuery(queueQueryOptions(userId)).data;
  const inQueue = useQuery({
    queryKey: queryKeys.isInQueue(queueKey),
    queryFn: () => queuedIn(cachedQueue(client), queueKey),
    staleTime: Infinity,
  }).data;
  useEffect(() => {
    const queued = queuedIn(queue, queueKey);
    if (client.getQueryData(queryKeys.isInQueue(queueKey)) !== queued) {
      client.setQueryData(queryKeys.isInQueue(queueKey), queued);
    }
  }, [client, queue, queueKey]);
  return inQueue ?? queuedIn(queue, queueKey);
}

/** The order the next added song gets; read again with the queue when older than 5 minutes. */
export function useNextOrderForAdd(userId: string | null): number {
  return (
    useQuery({
      queryKey: queryKeys.queueNextOrder,
      queryFn: async () => (userId ? (await fetchQueue(userId)).nextQueueOrder : ORDER_STEP),
      staleTime: NEXT_ORDER_FRESH_MS,
      enabled: userId !== null,
    }).data ?? ORDER_STEP
  );
}

/** Adds a song to the end of the queue. There is no rollback: the listener restores a refusal. */
export function useAddToQueue(userId: string | null) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async (queueKey: string) => {
      if (!userId) throw new Error('User not authenticated');
      await cancelQueueReads(client, queueKey);
      const order = orderForNewSong(client.getQueryData<number>(queryKeys.queueNextOrder), cachedQueue(client));
      const entry: QueueEntry = { id: queueEntryId(userId, queueKey), songId: queueKey, userId, order, addedAt: new Date() };
      client.setQueryData<QueueEntry[]>(queryKeys.queue, (queue) => (queue ? [...queue, entry] : queue));
      client.setQueryData(queryKeys.isInQueue(queueKey), true);
      return addToQueue(userId, queueKey, order);
    },
  });
}

/** Drops a key from the cached queue; gives the queue as it was, for a rollback. */
async function takeOffLocally(client: QueryClient, queueKey: string): Promise<QueueEntry[] | undefined> {
  await cancelQueueReads(client, queueKey);
  const previous = cachedQueue(client);
  client.setQueryData<QueueEntry[]>(queryKeys.queue, (queue) => queue?.filter((entry) => entry.songId !== queueKey));
  client.setQueryData(queryKeys.isInQueue(queueKey), false);
  return previous;
}

function restoreQueue(client: QueryClient, queueKey: string, previous: QueueEntry[] | undefined): void {
  client.setQueryData(queryKeys.queue, previous);
  client.setQueryData(queryKeys.isInQueue(queueKey), true);
}

/** Takes a song off the queue without playing it. */
export function useRemoveFromQueue(userId: string | null) {
  const client = useQueryClient();
  return useMutation({
    onMutate: (queueKey: string) => takeOffLocally(client, queueKey),
    mutationFn: (queueKey: string) => {
      if (!userId) throw new Error('User not authenticated');
      return removeFromQueue(userId, queueKey);
    },
    onError: (error, queueKey, previous) => {
      console.error('removed song from queue by songId error', queueKey, error);
      restoreQueue(client, queueKey, previous);
    },
  });
}

/** Takes a song off the queue as played (an own song gets its played time). */
export function useCompleteFromQueue(userId: string | null) {
  const client = useQueryClient();
  return useMutation({
    onMutate: async ({ queueKey }: { entry: QueueEntry | undefined; queueKey: string }) => takeOffLocally(client, queueKey),
    mutationFn: ({ entry, queueKey }: { entry: QueueEntry | undefined; queueKey: string }) => {
      if (!userId) throw new Error('User not authenticated');
      return markPlayedFromQueue(userId, entry, queueKey);
    },
    onError: (_error, { queueKey }, previous) => restoreQueue(client, queueKey, previous),
  });
}

/** Writes new orders: one song's, or several in one batch; then the queue is read again. */
export function useReorderQueue(userId: string | null) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (orders: { queueKey: string; order: number }[]) => {
      if (!userId) throw new Error('User not authenticated');
      return orders.length === 1
        ? updateQueueSongOrder(userId, orders[0].queueKey, orders[0].order)
        : batchUpdateQueueSongOrders(userId, orders);
    },
    onSuccess: () => client.invalidateQueries({ queryKey: queryKeys.queue }),
  });
}
