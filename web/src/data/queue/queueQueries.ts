/**
 * The queue in the query cache: kept current by the queue subscription; its one-off read runs
 * only after an explicit invalidation, and then also writes the next order.
 */
import { queryOptions, useQuery } from '@tanstack/react-query';
import type { QueueEntry } from '../model/types';
import { queryKeys } from '../queryKeys';
import { fetchQueue, ORDER_STEP } from './queueService';

export function queueQueryOptions(userId: string | null | undefined) {
  return queryOptions({
    queryKey: queryKeys.queue,
    queryFn: async ({ client }): Promise<QueueEntry[]> => {
      if (!userId) return [];
      const { entries, nextQueueOrder } = await fetchQueue(userId);
      client.setQueryData(queryKeys.queueNextOrder, nextQueueOrder);
      return entries;
    },
    initialData: [] as QueueEntry[],
    staleTime: Infinity,
  });
}

export function useQueue(userId: string | null | undefined) {
  return useQuery(queueQueryOptions(userId));
}

/** The order the next queued song gets (1000 until the queue is known). */
export function useQueueNextOrder() {
  return useQuery({
    queryKey: queryKeys.queueNextOrder,
    queryFn: ({ client }) => client.getQueryData<number>(queryKeys.queueNextOrder) ?? ORDER_STEP,
    initialData: ORDER_STEP,
    staleTime: Infinity,
  });
}
