import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useSignedInUserId } from '../../../data/lists/hooks';
import type { SongRecord } from '../../../data/model/types';
import { useDeleteSong } from '../../../data/songs/songMutations';
import { show } from '../../notices/noticeStore';
import { useNavigation } from '../../routes/navigation';
import { useSongSwitcher } from '../navigation/useSongSwitcher';

/**
 * Deletes a confirmed song: the next song of the list opens first (the home page when the list
 * holds no other song), the dialog closes, then the song is deleted with a notice either way.
 */
export function useDeleteSongFlow(): (song: SongRecord, closeDialog: () => void) => void {
  const { t } = useTranslation();
  const userId = useSignedInUserId();
  const { openNeighbour, otherSongThan } = useSongSwitcher();
  const { navigateToPath } = useNavigation();
  const { mutate: deleteSong } = useDeleteSong();

  return useCallback(
    (song, closeDialog) => {
      if (!userId) return;
      if (otherSongThan(song.id)) openNeighbour('next');
      else navigateToPath('/');
      closeDialog();
      deleteSong(
        { userId, id: song.id },
        {
          onSuccess: () => show({ title: t('song.deleted'), message: t('song.songDeletedSuccessfully'), color: 'green' }),
          onError: (error) => {
            console.error('Failed to delete song:', error);
            show({ title: t('song.deleteFailed'), message: t('errors.tryAgain'), color: 'red' });
          },
        },
      );
    },
    [deleteSong, navigateToPath, openNeighbour, otherSongThan, t, userId],
  );
}
