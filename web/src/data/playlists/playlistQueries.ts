/**
 * Playlists and their entries in the query cache. Both start with a value and are kept current
 * by the subscriptions; their one-off reads run only after an explicit invalidation.
 */
import { queryOptions, useQuery } from '@tanstack/react-query';
import type { PlaylistRecord, PlaylistSongs } from '../model/types';
import { queryKeys } from '../queryKeys';
import { fetchPlaylists, fetchPlaylistSongs } from './playlistSongsService';

export function playlistsQueryOptions(userId: string | null | undefined) {
  return queryOptions({
    queryKey: queryKeys.playlistList,
    queryFn: (): Promise<PlaylistRecord[]> => (userId ? fetchPlaylists(userId) : Promise.resolve([])),
    initialData: [] as PlaylistRecord[],
    staleTime: Infinity,
  });
}

export function playlistSongsQueryOptions(userId: string | null | undefined, playlistId: string) {
  return queryOptions({
    queryKey: queryKeys.playlistSongs(playlistId),
    queryFn: (): Promise<PlaylistSongs> =>
      userId ? fetchPlaylistSongs(userId, playlistId) : Promise.resolve({ songIds: [], orders: {} }),
    initialData: { songIds: [], orders: {} } as PlaylistSongs,
    staleTime: Infinity,
  });
}

export function usePlaylists(userId: string | null | undefined) {
  return useQuery(playlistsQueryOptions(userId));
}

export function usePlaylistSongs(userId: string | null | undefined, playlistId: string) {
  return useQuery(playlistSongsQueryOptions(userId, playlistId));
}
