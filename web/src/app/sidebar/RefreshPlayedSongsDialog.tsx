import { Group, Stack, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { create } from 'zustand';
import { useSignedInUserId } from '../../data/lists/hooks';
import { useRefreshPlayedSongs } from '../../data/songs/songMutations';
import { show } from '../notices/noticeStore';
import { Button } from '../ui/Button';
import { Dialog } from '../ui/Dialog';

const useRefreshDialogState = create<{ opened: boolean }>()(() => ({ opened: false }));

/** Asks whether to clear the played state of every own song (the settings page offers this). */
export function openRefreshPlayedSongsDialog(): void {
  useRefreshDialogState.setState({ opened: true });
}

function closeRefreshPlayedSongsDialog(): void {
  useRefreshDialogState.setState({ opened: false });
}

/** The confirmation of "Refresh Played Songs", hosted by the application frame. */
export function RefreshPlayedSongsDialog() {
  const { t } = useTranslation();
  const opened = useRefreshDialogState((state) => state.opened);
  const userId = useSignedInUserId();
  const refresh = useRefreshPlayedSongs();
  const running = refresh.isPending;

  const confirm = async () => {
    try {
      if (!userId) throw new Error('User not authenticated');
      await refresh.mutateAsync(userId);
      show({ title: t('songs.refresh.success'), message: t('songs.refresh.successMessage'), color: 'green' });
      closeRefreshPlayedSongsDialog();
    } catch (error) {
      console.error('Failed to refresh played songs:', error);
      show({ title: t('songs.refresh.error'), message: t('songs.refresh.errorMessage'), color: 'red' });
    }
  };

  return (
    <Dialog
      id="refresh-played-songs-dialog"
      title={t('songs.refresh.confirmTitle')}
      opened={opened}
      onClose={closeRefreshPlayedSongsDialog}
      preventClose={running}
    >
      <Stack gap="md">
        <Text size="sm">{t('songs.refresh.confirmMessage')}</Text>
        <Group justify="flex-end" gap="sm">
          <Button variant="default" disabled={running} onClick={closeRefreshPlayedSongsDialog}>
            {t('songs.refresh.cancelButton')}
          </Button>
          <Button color="orange" loading={running} onClick={() => void confirm()}>
            {t('songs.refresh.confirmButton')}
          </Button>
        </Group>
      </Stack>
    </Dialog>
  );
}
