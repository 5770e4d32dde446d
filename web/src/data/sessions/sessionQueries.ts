import { queryOptions, useQuery } from '@tanstack/react-query';
import type { SessionRecord } from '../model/types';
import { queryKeys } from '../queryKeys';
import { subscriptionOnlyQueryOptions } from '../subscriptionOnly';
import { fetchSessionByName } from './sessionService';

/** The user's own live session, or null; filled by the session subscription only. */
export const sessionQueryOptions = subscriptionOnlyQueryOptions<SessionRecord | null, typeof queryKeys.session>(
  queryKeys.session,
  null,
);

/** A session found by name: read once on first use, then kept current by its subscription. */
export function sessionByNameQueryOptions(name: string) {
  return queryOptions({
    queryKey: queryKeys.sessionByName(name),
    queryFn: () => fetchSessionByName(name),
    staleTime: Infinity,
  });
}

export function useSession() {
  return useQuery(sessionQueryOptions);
}

export function useSessionByName(name: string) {
  return useQuery(sessionByNameQueryOptions(name));
}
