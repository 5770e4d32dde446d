import { Loader, Stack, Text, Title } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { useAppStore } from '../../data/stores/appStore';
import { useScreenClasses } from '../frame/screenClasses';
import { SongView } from './SongView';
import classes from './SongPage.module.css';

/**
 * The page at "/song/:id": a spinner while the song named in the address is looked up, the
 * selected song once known, or the not-found text.
 */
export function SongPage() {
  const { t } = useTranslation();
  const { isSmallScreen } = useScreenClasses();
  const initialSongLoading = useAppStore((state) => state.initialSongLoading);
  const song = useAppStore((state) => state.selectedSong);

  if (initialSongLoading) {
    return (
      <div className={`${classes.status} ${isSmallScreen ? classes.statusSmall : ''}`} data-song-loading>
        <Loader />
      </div>
    );
  }
  if (!song) {
    return (
      <Stack gap="xs" data-song-not-found>
        <Title order={2}>{t('errors.songNotFoundTitle')}</Title>
        <Text c="dimmed">{t('errors.songNotFoundMessage')}</Text>
      </Stack>
    );
  }
  return <SongView song={song} />;
}
