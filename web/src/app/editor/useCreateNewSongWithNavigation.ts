import { useQueryClient } from '@tanstack/react-query';
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useTitleCollator } from '../../data/lists/hooks';
import { sortNaturally } from '../../data/lists/naturalOrder';
import type { SongRecord } from '../../data/model/types';
import { queryKeys } from '../../data/queryKeys';
import { useCreateNewSong } from '../../data/songs/songMutations';
import { useAppStore } from '../../data/stores/appStore';
import { show } from '../notices/noticeStore';
import { useCurrentUser } from '../providers/useCurrentUser';
import { useNavigation } from '../routes/navigation';
import { scrollToSongInSidebar } from '../sidebar/scrollToSongInSidebar';

/** Delay between opening the new song's page and opening the editor on it. */
export const OPEN_EDITOR_DELAY_MS = 100;

export interface CreateNewSongWithNavigation {
  /**
   * Creates a placeholder song in the given interface language ("cs" Czech, anything else
   * English), opens it in the all-songs view and then in the editor. Gives the new song, or
   * nothing when nobody is signed in (a notice says so). A failed creation shows a notice and
   * is passed on to the caller.
   */
  createNewSongWithNavigation: (language: string) => Promise<SongRecord | undefined>;
  /** True while a creation runs. */
  isCreating: boolean;
}

/** The "Create new song" action of the sidebar's empty list and of the search results. */
export function useCreateNewSongWithNavigation(): CreateNewSongWithNavigation {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const { navigateToPath } = useNavigation();
  const client = useQueryClient();
  const collator = useTitleCollator();
  const createSong = useCreateNewSong();
  const userId = user?.uid;

  const createNewSongWithNavigation = useCallback(
    async (language: string) => {
      if (!userId) {
        show({ title: t('auth.signInRequired'), message: t('auth.signInToAccess'), color: 'red' });
        return undefined;
      }
      let song: SongRecord;
      try {
        song = await createSong.mutateAsync({ userId, language });
      } catch (error) {
        console.error('Failed to create new song:', error);
        show({ title: 'Error', message: 'Failed to create new song. Please try again.', color: 'red' });
        throw error;
      }
      const store = useAppStore.getState();
      store.setSelectedView('all-songs');
      store.setSelectedSong(song);
      const library = client.getQueryData<SongRecord[]>(queryKeys.songs) ?? [];
      const withNewSong = [...library.filter((other) => other.id !== song.id), song];
      const position = sortNaturally(withNewSong, (item) => item.title, collator).indexOf(song);
      navigateToPath(`/song/${song.songId}`, false);
      window.setTimeout(() => useAppStore.getState().setSongEditModalOpen(true), OPEN_EDITOR_DELAY_MS);
      scrollToSongInSidebar(song.id, position);
      return song;
    },
    [client, collator, createSong, navigateToPath, t, userId],
  );

  return { createNewSongWithNavigation, isCreating: createSong.isPending };
}
