/**
 * Orders shown while a drag reorder is being written: a provisional queue, or one playlist's
 * provisional order map. The lists draw from them until they are dropped, shortly after the
 * write settles, when the live listeners have delivered the stored orders.
 */
import { create } from 'zustand';
import type { QueueEntry } from '../model/types';

export interface ProvisionalPlaylistOrders {
  playlistId: string;
  /** Song id to order. */
  orders: Record<string, number>;
}

interface ProvisionalOrdersState {
  queue: QueueEntry[] | null;
  playlist: ProvisionalPlaylistOrders | null;
  setProvisionalQueue(entries: QueueEntry[] | null): void;
  setProvisionalPlaylistOrders(orders: ProvisionalPlaylistOrders | null): void;
}

export const useProvisionalOrders = create<ProvisionalOrdersState>()((set) => ({
  queue: null,
  playlist: null,
  setProvisionalQueue: (queue) => set({ queue }),
  setProvisionalPlaylistOrders: (playlist) => set({ playlist }),
}));
