import { useCallback } from 'react';
import { useSignedInUserId } from '../../data/lists/hooks';
import type { SongRecord } from '../../data/model/types';
import { useAppStore } from '../../data/stores/appStore';
import { useNavigation } from '../routes/navigation';
import { songRouteId } from '../song/songKinds';

/**
 * Opens a library song as a click on its row does: the song becomes the selected song and its
 * page opens under its `songId` when it is own, under its document id when it is shared.
 */
export function useOpenSongRow(): (song: SongRecord) => void {
  const userId = useSignedInUserId();
  const { navigateToSong } = useNavigation();
  return useCallback(
    (song: SongRecord) => {
      useAppStore.getState().setSelectedSong(song);
      navigateToSong(songRouteId(song, userId));
    },
    [navigateToSong, userId],
  );
}
