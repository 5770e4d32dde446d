import { Stack, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { useExternalIndexOffered } from '../../data/lists/hooks';
import { Button } from '../ui/Button';
import { PlusIcon } from '../ui/icons';
import { useCreateNewSongWithNavigation } from './useCreateNewSongWithNavigation';

/**
 * The new-song helper: one or two centred hint lines and a full-width "Create new song" button
 * (a spinner while the song is being created). The first hint, about searching the song index,
 * shows only while the index is offered to the user.
 */
export function CreateSongPanel() {
  const { t, i18n } = useTranslation();
  const { createNewSongWithNavigation, isCreating } = useCreateNewSongWithNavigation();
  const indexOffered = useExternalIndexOffered();

  return (
    <Stack gap="xs" p="sm" data-create-song-panel>
      {indexOffered && (
        <Text ta="center" size="sm" c="dimmed">
          {t('search.helper1')}
        </Text>
      )}
      <Text ta="center" size="sm" c="dimmed">
        {t('search.helper2')}
      </Text>
      <Button
        size="sm"
        fullWidth
        leftSection={<PlusIcon size={16} />}
        loading={isCreating}
        onClick={() => {
          // The failure was already shown as a notice; nothing more to do here.
          createNewSongWithNavigation(i18n.language).catch(() => {});
        }}
      >
        {t('search.createNewSongButton')}
      </Button>
    </Stack>
  );
}
