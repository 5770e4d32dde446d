import { Stack, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { useExternalIndexOffered } from '../../data/lists/hooks';
import type { SelectedView } from '../../data/stores/appStore';
import { useAppStore } from '../../data/stores/appStore';
import { CreateSongPanel } from '../editor/CreateSongPanel';
import { Button } from '../ui/Button';
import { SearchIcon } from '../ui/icons';

/** The text of an empty queue, playlist or author view. */
function emptyViewMessage(view: SelectedView): string {
  if (view === 'queue-songs') return 'song.noSongsInQueue';
  if (typeof view === 'object' && view.type === 'playlist') return 'song.noSongsInPlaylist';
  if (typeof view === 'object' && view.type === 'author') return 'song.noSongsByAuthor';
  return 'song.noSongsFound';
}

/**
 * What an empty list shows: in the all-songs view a pointer to search when the external index is
 * offered; in the all-songs and external-search views the new-song helper; elsewhere the view's
 * own text.
 */
export function EmptyList({ view }: { view: SelectedView }) {
  const { t } = useTranslation();
  const externalOffered = useExternalIndexOffered();
  const openSearch = useAppStore((state) => state.setSearchModalOpen);
  const isAllSongs = view === 'all-songs';

  if (isAllSongs && externalOffered) {
    return (
      <Stack gap="xs" p="sm" align="center" data-empty-list>
        <Text ta="center" size="sm" c="dimmed">
          {t('search.searchForSongs')}
        </Text>
        <Button variant="subtle" size="sm" leftSection={<SearchIcon size={16} />} onClick={() => openSearch(true)}>
          {t('search.button')}
        </Button>
      </Stack>
    );
  }
  if (isAllSongs || (typeof view === 'object' && view.type === 'external-search')) {
    return <CreateSongPanel />;
  }
  return (
    <Text ta="center" size="sm" c="dimmed" p="sm" data-empty-list>
      {t(emptyViewMessage(view))}
    </Text>
  );
}
