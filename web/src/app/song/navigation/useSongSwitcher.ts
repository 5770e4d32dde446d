import { useCallback } from 'react';
import { useDisplaySongs } from '../../../data/lists/hooks';
import type { SongRecord } from '../../../data/model/types';
import { useAppStore } from '../../../data/stores/appStore';
import { guardUnsavedChanges } from '../../routes/navigation';
import { scrollToSongInSidebar } from '../../sidebar/scrollToSongInSidebar';
import { useOpenSongRow } from '../../sidebar/useOpenSongRow';
import { neighbourSongId, type Direction } from './songOrder';

/**
 * Opens the next or previous row of the sidebar's list, as a click on it would, and brings the
 * row into view. Pending edits are asked about before another song is selected.
 */
export interface SongSwitcher {
  openNeighbour: (direction: Direction) => void;
  /** True when the list holds a song other than the one with this document id. */
  otherSongThan: (songDocumentId: string) => boolean;
}

export function useSongSwitcher(): SongSwitcher {
  const { songs } = useDisplaySongs();
  const openSongRow = useOpenSongRow();

  const openRow = useCallback(
    (song: SongRecord, index: number) =>
      guardUnsavedChanges(() => {
        openSongRow(song);
        scrollToSongInSidebar(song.id, index);
      }),
    [openSongRow],
  );

  const openNeighbour = useCallback(
    (direction: Direction) => {
      const ids = songs.map((song) => song.id);
      const targetId = neighbourSongId(ids, useAppStore.getState().selectedSongId, direction);
      const index = targetId === undefined ? -1 : ids.indexOf(targetId);
      if (index >= 0) openRow(songs[index], index);
    },
    [openRow, songs],
  );

  const otherSongThan = useCallback(
    (songDocumentId: string) => songs.some((song) => song.id !== songDocumentId),
    [songs],
  );

  return { openNeighbour, otherSongThan };
}
