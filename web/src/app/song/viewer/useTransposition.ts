import { useCallback } from 'react';
import { useSignedInUserId } from '../../../data/lists/hooks';
import type { SongRecord } from '../../../data/model/types';
import { useUpdateSong } from '../../../data/songs/songMutations';
import { useAppStore, type SelectedSong } from '../../../data/stores/appStore';
import { useSongSettingStore } from '../../../data/stores/songSettingStore';
import { transposeSongText } from '../../../sheet';
import { songKind } from '../songKinds';
import { stepTransposition, transpositionInForce } from './transposition';

export interface Transposition {
  /** The transposition in force, in semitones. */
  value: number;
  /** True for an own song: "Set as default" is offered while the value is not 0. */
  canSetDefault: boolean;
  /** Adds a step of -1 or +1, wrapping beyond ±10 to 0, and keeps the result. */
  change: (step: number) => void;
  /** Folds the transposition into an own song's text and sets it back to 0. */
  setAsDefault: () => void;
}

/**
 * The transposition of the shown song and its controls. An own song keeps it in its record
 * (shown at once, written without waiting); a shared or external song keeps it on this device
 * under its view key.
 */
export function useTransposition(song: SelectedSong): Transposition {
  const userId = useSignedInUserId();
  const kind = songKind(song, userId);
  const localTranspose = useSongSettingStore((state) => state.localTranspose[song.id]);
  const value = transpositionInForce(kind, song, localTranspose);
  const { mutate: updateSong } = useUpdateSong();

  const updateOwnSong = useCallback(
    (changes: Partial<SongRecord>, logText: string) => {
      useAppStore.getState().setSelectedSong({ ...(song as SongRecord), ...changes });
      updateSong({ id: song.id, changes }, { onError: (error) => console.error(logText, error) });
    },
    [song, updateSong],
  );

  const change = useCallback(
    (step: number) => {
      const next = stepTransposition(value, step);
      if (kind === 'own') updateOwnSong({ transpose: next }, 'Error updating song transpose:');
      else useSongSettingStore.getState().setLocalTranspose(song.id, next);
    },
    [kind, song.id, updateOwnSong, value],
  );

  const setAsDefault = useCallback(() => {
    if (kind !== 'own' || value === 0) return;
    updateOwnSong({ content: transposeSongText(song.content, value), transpose: 0 }, 'Error setting default transpose:');
  }, [kind, song.content, updateOwnSong, value]);

  return { value, canSetDefault: kind === 'own', change, setAsDefault };
}
