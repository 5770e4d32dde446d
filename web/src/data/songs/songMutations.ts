/** The song operations as query-cache mutations, with their effects on the cached library. */
import { useMutation, useQueryClient, type QueryClient } from '@tanstack/react-query';
import type { DocumentData } from '../../cloud';
import { parseStoredTime } from '../model/time';
import type { SongRecord } from '../model/types';
import { queryKeys } from '../queryKeys';
import { addSong, createNewSong, deleteSong, refreshPlayedSongs, updateSong } from './songService';

const TIME_FIELDS = new Set(['lastPlayedDatetime', 'createdAt', 'updatedAt']);

/** A song record with changed fields (stored forms of times read as times) and `updatedAt` now. */
export function withSongChanges(song: SongRecord, changes: DocumentData): SongRecord {
  const changed: Record<string, unknown> = { ...song };
  for (const [field, value] of Object.entries(changes)) {
    changed[field] = TIME_FIELDS.has(field) ? parseStoredTime(value) : value;
  }
  changed.updatedAt = new Date();
  return changed as unknown as SongRecord;
}

function updateCachedSongs(client: QueryClient, change: (songs: SongRecord[]) => SongRecord[]): void {
  client.setQueryData<SongRecord[]>(queryKeys.songs, (songs) => (songs ? change(songs) : songs));
}

export function useUpdateSong() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ id, changes }: { id: string; changes: DocumentData }) => updateSong(id, changes),
    onSuccess: (_result, { id, changes }) => {
      void client.invalidateQueries({ queryKey: queryKeys.songs });
      updateCachedSongs(client, (songs) => songs.map((song) => (song.id === id ? withSongChanges(song, changes) : song)));
      void client.invalidateQueries({ queryKey: queryKeys.authors });
    },
  });
}

export function useDeleteSong() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ userId, id }: { userId: string; id: string }) => deleteSong(userId, id),
    onSuccess: (_result, { id }) => {
      void client.invalidateQueries({ queryKey: queryKeys.songs });
      updateCachedSongs(client, (songs) => songs.filter((song) => song.id !== id));
      void client.invalidateQueries({ queryKey: queryKeys.authors });
    },
  });
}

export function useCreateNewSong() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ userId, language }: { userId: string; language?: string }) => createNewSong(userId, language),
    onSuccess: () => void client.invalidateQueries({ queryKey: queryKeys.authors }),
  });
}

/** The songs subscription brings the added song; the cache is left as it is. */
export function useAddSong() {
  return useMutation({
    mutationFn: ({ userId, data, externalSongId }: { userId: string; data: DocumentData; externalSongId?: string }) =>
      addSong(userId, data, externalSongId),
  });
}

/** The songs subscription brings the changes; the cache is left as it is. */
export function useRefreshPlayedSongs() {
  return useMutation({ mutationFn: (userId: string) => refreshPlayedSongs(userId) });
}
