import { useCallback, useEffect } from 'react';
import type { SongRecord } from '../../data/model/types';
import { useUpdateSong } from '../../data/songs/songMutations';
import type { SelectedSong } from '../../data/stores/appStore';
import { useSongSettingStore } from '../../data/stores/songSettingStore';
import type { SongKind } from './songKinds';

/**
 * The scrolling duration of an own song also lives in its record: the record's duration is
 * taken over on this device when none is kept here yet, and every new duration is written back.
 * Gives the function that writes a new duration (nothing for other songs).
 */
export function useRecordDuration(song: SelectedSong, kind: SongKind): ((seconds: number) => void) | undefined {
  const { mutate: updateSong } = useUpdateSong();
  const recordDuration = kind === 'own' ? (song as SongRecord).duration : null;

  useEffect(() => {
    const store = useSongSettingStore.getState();
    if (recordDuration != null && store.getSongDuration(song.id) === undefined) store.setSongDuration(song.id, recordDuration);
  }, [recordDuration, song.id]);

  const writeDuration = useCallback(
    (seconds: number) =>
      updateSong(
        { id: song.id, changes: { duration: seconds } },
        { onError: (error) => console.error('Failed to update song duration:', error) },
      ),
    [song.id, updateSong],
  );
  return kind === 'own' ? writeDuration : undefined;
}
