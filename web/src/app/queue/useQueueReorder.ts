import { useQueryClient } from '@tanstack/react-query';
import { useCallback } from 'react';
import { useProvisionalOrders } from '../../data/lists/provisionalOrders';
import type { QueueEntry } from '../../data/model/types';
import { queryKeys } from '../../data/queryKeys';
import { applyPlan, planReorder } from './dragOrder';
import { useReorderQueue } from './queueMutations';

/** Provisional orders stay this long after the write settles, until the listener has delivered. */
export const PROVISIONAL_HOLD_MS = 100;

/**
 * The drop handler of the queue view: works out the new orders of a drop, shows them at once as
 * a provisional queue and writes them (one order, or a renumbering in one batch).
 */
export function useQueueReorder(userId: string | null) {
  const client = useQueryClient();
  const { mutateAsync: writeOrders } = useReorderQueue(userId);
  const setProvisionalQueue = useProvisionalOrders((state) => state.setProvisionalQueue);

  return useCallback(
    (keys: string[], activeKey: string, overKey: string | null) => {
      const queue = useProvisionalOrders.getState().queue ?? client.getQueryData<QueueEntry[]>(queryKeys.queue) ?? [];
      const orders = Object.fromEntries(queue.map((entry) => [entry.songId, entry.order]));
      const plan = planReorder(keys, orders, activeKey, overKey);
      if (plan.kind === 'none') return;
      const newOrders = applyPlan(orders, plan);
      setProvisionalQueue(queue.map((entry) => ({ ...entry, order: newOrders[entry.songId] ?? entry.order })));
      const writes = plan.kind === 'move' ? [{ key: plan.key, order: plan.order }] : plan.orders;
      writeOrders(writes.map(({ key, order }) => ({ queueKey: key, order })))
        .catch(() => {
          // A refused write is not shown; the live listener brings back the stored orders.
        })
        .finally(() => window.setTimeout(() => setProvisionalQueue(null), PROVISIONAL_HOLD_MS));
    },
    [client, writeOrders, setProvisionalQueue],
  );
}
