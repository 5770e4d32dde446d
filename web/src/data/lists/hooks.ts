/**
 * Hooks that give the interface its lists: the display list of the current view, the author
 * list, the playlist mappings and stripe colours, read from the query cache and the app store.
 */
import { useQueries, useQuery } from '@tanstack/react-query';
import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useShallow } from 'zustand/react/shallow';
import { authUserQueryOptions } from '../../app/providers/useCurrentUser';
import type { PlaylistRecord, PlaylistSongs, SongRecord } from '../model/types';
import { playlistSongsQueryOptions, usePlaylists } from '../playlists/playlistQueries';
import { useQueue } from '../queue/queueQueries';
import { queryKeys } from '../queryKeys';
import { useSongs } from '../songs/songQueries';
import { useAppStore } from '../stores/appStore';
import { useUserData } from '../users/userDataQuery';
import { authorListCacheKey, buildAuthorList, type AuthorListEntry } from './authors';
import { computeDisplayList, type DisplayList, type DisplayListInput } from './displayList';
import { collatorFor } from './naturalOrder';
import { buildPlaylistMappings, type PlaylistMappings } from './playlistMappings';
import { useProvisionalOrders } from './provisionalOrders';
import { createStripeColors } from './stripes';

const NO_SONGS: SongRecord[] = [];

/** The signed-in user's id, or null. */
export function useSignedInUserId(): string | null {
  return useQuery(authUserQueryOptions).data?.uid ?? null;
}

/** The collation of the interface language, for titles and names beyond ASCII. */
export function useTitleCollator(): Intl.Collator {
  const { i18n } = useTranslation();
  return collatorFor(i18n.resolvedLanguage ?? i18n.language);
}

/** Whether the external song index is offered: unless the user record forbids it (yes while loading). */
export function useExternalIndexOffered(): boolean {
  return useUserData().data?.externalNotAllowed !== true;
}

/**
 * The library list (empty until it is known), whether it is still loading, and when it was last
 * written into the query cache (milliseconds since the epoch, 0 before).
 */
export function useLibrary(): { songs: SongRecord[]; isLoading: boolean; updatedAt: number } {
  const userId = useSignedInUserId();
  const query = useSongs(userId);
  return { songs: query.data ?? NO_SONGS, isLoading: query.isLoading, updatedAt: query.dataUpdatedAt };
}

let lastMappings: { playlists: PlaylistRecord[]; entries: (PlaylistSongs | undefined)[]; result: PlaylistMappings } | null = null;

/**
 * Builds the mappings of the playlists from their cached entries (in the same order), giving
 * every caller the same object while nothing changed: the display list is shared between the
 * components that need it only while its inputs are the same objects.
 */
function sharedPlaylistMappings(playlists: PlaylistRecord[], entries: (PlaylistSongs | undefined)[]): PlaylistMappings {
  const last = lastMappings;
  if (
    last !== null &&
    last.playlists === playlists &&
    last.entries.length === entries.length &&
    last.entries.every((entry, index) => entry === entries[index])
  ) {
    return last.result;
  }
  const byId = new Map(playlists.map((playlist, index) => [playlist.id, entries[index]]));
  const result = buildPlaylistMappings(playlists, (playlistId) => byId.get(playlistId));
  lastMappings = { playlists, entries, result };
  return result;
}

/** The listed playlists and their mappings from the cached entries. */
export function usePlaylistMappings(): { playlists: PlaylistRecord[]; mappings: PlaylistMappings } {
  const userId = useSignedInUserId();
  const playlists = usePlaylists(userId).data;
  const combine = useCallback(
    (results: { data?: PlaylistSongs }[]) => sharedPlaylistMappings(playlists, results.map((result) => result.data)),
    [playlists],
  );
  const mappings = useQueries({
    queries: playlists.map((playlist) => playlistSongsQueryOptions(userId, playlist.id)),
    combine,
  });
  return { playlists, mappings };
}

/** Gives a song's stripe colours from the listed playlists. */
export function useStripeColors(): (song: Pick<SongRecord, 'id' | 'songId' | 'userId'>) => string[] {
  const { playlists, mappings } = usePlaylistMappings();
  return useMemo(() => createStripeColors(playlists, mappings), [playlists, mappings]);
}

/** Mappings with one playlist's orders replaced by provisional ones. */
function withProvisionalOrders(
  mappings: PlaylistMappings,
  provisional: { playlistId: string; orders: Record<string, number> } | null,
): PlaylistMappings {
  if (!provisional) return mappings;
  return {
    ...mappings,
    playlistSongsOrders: { ...mappings.playlistSongsOrders, [provisional.playlistId]: provisional.orders },
  };
}

let lastComputation: { input: DisplayListInput; result: DisplayList } | null = null;

/**
 * Computes the display list, sharing the result between components that ask with the same
 * inputs in the same moment (the sidebar and the song page both need it).
 */
function sharedDisplayList(input: DisplayListInput): DisplayList {
  const last = lastComputation;
  const same =
    last !== null &&
    (Object.keys(input) as (keyof DisplayListInput)[]).every((key) => key === 'now' || last.input[key] === input[key]) &&
    (!input.filterNonPlayed || input.now - last.input.now < 1000);
  if (same) return last.result;
  const result = computeDisplayList(input);
  lastComputation = { input, result };
  return result;
}

/**
 * The list of the current sidebar view after its filters, with whether the queue or a playlist
 * view is open, and whether the library list is still loading.
 */
export function useDisplaySongs(): DisplayList & { isLoading: boolean } {
  const userId = useSignedInUserId();
  const library = useLibrary();
  const queue = useQueue(userId).data;
  const { playlists, mappings } = usePlaylistMappings();
  const provisional = useProvisionalOrders();
  const collator = useTitleCollator();
  const { view, filterNonPlayed, playlistFilter } = useAppStore(
    useShallow((state) => ({
      view: state.selectedView,
      filterNonPlayed: state.filterNonPlayed,
      playlistFilter: state.playlistFilter,
    })),
  );
  const mappingsInForce = useMemo(
    () => withProvisionalOrders(mappings, provisional.playlist),
    [mappings, provisional.playlist],
  );
  const list = useMemo(
    () =>
      sharedDisplayList({
        view,
        songs: library.songs,
        userId,
        queue: provisional.queue ?? queue,
        playlists,
        mappings: mappingsInForce,
        filterNonPlayed,
        playlistFilter,
        now: Date.now(),
        collator,
      }),
    [view, library.songs, userId, provisional.queue, queue, playlists, mappingsInForce, filterNonPlayed, playlistFilter, collator],
  );
  return { ...list, isLoading: library.isLoading };
}

/**
 * The author list of the library, cached under `authors`, `list` and its content hash; not
 * computed while the library is empty, nobody is signed in, or the caller does not need it yet.
 */
export function useAuthors(needed = true): AuthorListEntry[] {
  const userId = useSignedInUserId();
  const { songs } = useLibrary();
  const collator = useTitleCollator();
  const wanted = needed && userId !== null && songs.length > 0;
  const cacheKey = useMemo(() => (wanted ? authorListCacheKey(songs) : ''), [wanted, songs]);
  const query = useQuery({
    queryKey: queryKeys.authorList(cacheKey),
    // The key digests everything the list is built from, so a list cached under it is never out
    // of date: invalidating `authors` reuses it instead of grouping the library again.
    queryFn: ({ client, queryKey }) =>
      client.getQueryData<AuthorListEntry[]>(queryKey) ?? buildAuthorList(songs, collator),
    enabled: wanted,
    staleTime: Infinity,
  });
  return query.data ?? [];
}
