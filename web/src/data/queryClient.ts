/**
 * The query cache the interface reads all cloud data from. Entries are fresh for 5 minutes and
 * dropped 10 minutes after their last viewer; queries and mutations run whether or not the
 * network is reported up (the store's cache answers offline); nothing refetches on focus.
 * The entries the live subscriptions keep current never go stale on their own.
 */
import { QueryClient } from '@tanstack/react-query';
import { queryKeys } from './queryKeys';

export const FRESH_FOR_MS = 5 * 60_000;
export const DROPPED_AFTER_MS = 10 * 60_000;

const KEPT_CURRENT_BY_SUBSCRIPTIONS = [
  queryKeys.songs,
  queryKeys.authors,
  queryKeys.playlists,
  ['playlistSongs'],
  queryKeys.queue,
  queryKeys.session,
  ['sessionByName'],
  queryKeys.variables,
  queryKeys.userData,
] as const;

export function createQueryClient(): QueryClient {
  const client = new QueryClient({
    defaultOptions: {
      queries: {
        staleTime: FRESH_FOR_MS,
        gcTime: DROPPED_AFTER_MS,
        networkMode: 'always',
        refetchOnWindowFocus: false,
      },
      mutations: {
        networkMode: 'always',
        retry: false,
      },
    },
  });
  for (const key of KEPT_CURRENT_BY_SUBSCRIPTIONS) {
    client.setQueryDefaults(key, { staleTime: Infinity });
  }
  return client;
}

/** The interface's query cache. */
export const queryClient = createQueryClient();
