import { Group, LoadingOverlay, Text, Title } from '@mantine/core';
import { useQuery } from '@tanstack/react-query';
import { useEffect } from 'react';
import { useParams } from 'react-router';
import { useAppStore } from '../../../data/stores/appStore';
import { SongSheetView } from '../../../sheet/view';
import { useAppColorScheme } from '../../theme/useAppColorScheme';
import { exportedSongQueryOptions } from './exportedSong';

/** Font size factor of the exported sheet. */
const EXPORT_FONT_SIZE = 1.2;

/**
 * The page at "/export/:id", open without signing in: one song from the song-export server in
 * light colours, with chords, in one column.
 */
export function ExportPage() {
  const { id = '' } = useParams();
  const { setColorScheme } = useAppColorScheme();
  const query = useQuery(exportedSongQueryOptions(id));

  useEffect(() => {
    const store = useAppStore.getState();
    store.setGlobalLoading(false);
    store.setAuthLoading(false);
    // Only on opening: later choices of the colour scheme stand.
    setColorScheme('light');
  }, [setColorScheme]);

  if (query.isPending) return <LoadingOverlay visible zIndex={1000} data-export-loading />;
  if (query.isError) return <Text data-export-error>{`Error: ${query.error.message}`}</Text>;
  const song = query.data;
  return (
    <div data-export-page>
      <Group gap={40} align="baseline">
        <Title order={1}>{song.title}</Title>
        <Title order={1} c="dimmed">
          {song.author}
        </Title>
      </Group>
      <SongSheetView content={song.content} hideChords={false} fontSize={EXPORT_FONT_SIZE} nightMode={false} />
    </div>
  );
}
