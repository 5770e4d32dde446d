import { Anchor, Text } from '@mantine/core';
import type { TouchEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { ExternalSong } from '../../data/model/types';
import type { SelectedSong } from '../../data/stores/appStore';
import { SongSheetView } from '../../sheet/view';
import { isLibrarySong } from './songKinds';
import classes from './SongPage.module.css';

export interface SongSheetAreaProps {
  song: SelectedSong;
  transpose: number;
  /** The view area's least height, as a CSS length. */
  minHeight: string;
  onTouchStart: (event: TouchEvent) => void;
  onTouchMove: (event: TouchEvent) => void;
  onTouchEnd: (event: TouchEvent) => void;
}

/** Where an external song comes from: checked, or a link to its source. */
function ExternalSource({ song }: { song: ExternalSong }) {
  const { t } = useTranslation();
  return (
    <Text size="sm" c="dimmed" className={classes.source}>
      {song.isChecked ? (
        `👍 ${t('song.songIsChecked')}`
      ) : (
        <>
          {t('song.source')}:{' '}
          <Anchor href={song.link} target="_blank" rel="noopener noreferrer" size="sm">
            {song.link}
          </Anchor>
        </>
      )}
    </Text>
  );
}

/** The sheet of the shown song (or the no-content text), and for external songs their source. */
export function SongSheetArea({ song, transpose, minHeight, onTouchStart, onTouchMove, onTouchEnd }: SongSheetAreaProps) {
  const { t } = useTranslation();
  return (
    <>
      <div
        className={`song-content-container ${classes.sheetArea}`}
        style={{ minHeight }}
        onTouchStart={onTouchStart}
        onTouchMove={onTouchMove}
        onTouchEnd={onTouchEnd}
      >
        {song.content ? (
          <SongSheetView content={song.content} transpose={transpose} songId={song.id} />
        ) : (
          <Text c="dimmed">{t('errors.noContentAvailable')}</Text>
        )}
      </div>
      {!isLibrarySong(song) && <ExternalSource song={song} />}
    </>
  );
}
