import { Group, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { SongRecord } from '../../../data/model/types';
import { Dialog } from '../../ui/Dialog';
import { Button } from '../../ui/Button';
import { useDeleteSongFlow } from './useDeleteSongFlow';

export interface DeleteSongDialogProps {
  song: SongRecord;
  opened: boolean;
  onClose: () => void;
}

/** Asks before an own song is deleted; on confirmation the next song opens first. */
export function DeleteSongDialog({ song, opened, onClose }: DeleteSongDialogProps) {
  const { t } = useTranslation();
  const deleteSong = useDeleteSongFlow();
  return (
    <Dialog id="delete-song-dialog" title={t('song.confirmDeleteSong')} opened={opened} onClose={onClose} size="sm">
      <Text size="sm">{t('song.confirmDeleteSongMessage', { title: song.title })}</Text>
      <Group justify="flex-end" mt="lg">
        <Button variant="subtle" color="gray" onClick={onClose}>
          {t('cancel')}
        </Button>
        <Button
          color="red"
          onClick={() => {
            deleteSong(song, onClose);
          }}
        >
          {t('deleteSong')}
        </Button>
      </Group>
    </Dialog>
  );
}
