/** The library list in the query cache, kept current by the songs subscription. */
import { queryOptions, useQuery } from '@tanstack/react-query';
import { queryKeys } from '../queryKeys';
import { fetchSongs } from './songService';

/** The library list of a user; read once on first use, then kept current by the subscription. */
export function songsQueryOptions(userId: string | null | undefined) {
  return queryOptions({
    queryKey: queryKeys.songs,
    queryFn: () => fetchSongs(userId as string),
    enabled: !!userId,
    staleTime: Infinity,
  });
}

export function useSongs(userId: string | null | undefined) {
  return useQuery(songsQueryOptions(userId));
}
