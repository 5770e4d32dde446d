import type { CSSProperties, Ref } from 'react';
import { isOwnSong } from '../../data/lists/ownership';
import { stripeBackground } from '../../data/lists/stripes';
import type { SongRecord } from '../../data/model/types';
import { SongRow, type SongRowProps } from './SongRow';

/** What every row of one list shares: the user, the stripe colours, the selection and opening. */
export interface RowContext {
  userId: string | null;
  stripeColorsOf: (song: SongRecord) => string[];
  selectedSongId: string | null;
  openSong: (song: SongRecord) => void;
}

export interface LibrarySongRowProps extends Omit<SongRowProps, 'songId' | 'title' | 'author' | 'onOpen'> {
  song: SongRecord;
  context: RowContext;
  style?: CSSProperties;
  ref?: Ref<HTMLDivElement>;
}

/** The row of a library song. */
export function LibrarySongRow({ song, context, ...rest }: LibrarySongRowProps) {
  return (
    <SongRow
      {...rest}
      songId={song.id}
      title={song.title}
      author={song.author}
      shared={context.userId !== null && !isOwnSong(song, context.userId)}
      stripe={stripeBackground(context.stripeColorsOf(song))}
      active={song.id === context.selectedSongId}
      onOpen={() => context.openSong(song)}
    />
  );
}
