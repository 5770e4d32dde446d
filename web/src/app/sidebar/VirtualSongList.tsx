import { useVirtualizer } from '@tanstack/react-virtual';
import { memo, useCallback } from 'react';
import type { SongRecord } from '../../data/model/types';
import { LibrarySongRow, type RowContext } from './LibrarySongRow';
import { ROW_HEIGHT } from './scrollToSongInSidebar';

/** Rows rendered beyond the visible range on either side. */
export const OVERSCAN_ROWS = 30;

const rowHeight = () => ROW_HEIGHT;

export interface VirtualSongListProps {
  songs: readonly SongRecord[];
  context: RowContext;
  /** The element that scrolls the list. */
  scrollElement: HTMLElement | null;
}

/** A row at a fixed offset; redrawn only when its song, its place or the list's context change. */
const PlacedRow = memo(function PlacedRow({ song, context, top }: { song: SongRecord; context: RowContext; top: number }) {
  return (
    <LibrarySongRow
      song={song}
      context={context}
      style={{ position: 'absolute', top, left: 0 }}
    />
  );
});

/** A list that renders only the rows in view and up to 30 rows beyond on either side. */
export function VirtualSongList({ songs, context, scrollElement }: VirtualSongListProps) {
  // A new key function makes the virtualiser measure every row again, so it changes only with the list.
  const keyOf = useCallback((index: number) => songs[index].id, [songs]);
  const virtualizer = useVirtualizer({
    count: songs.length,
    getScrollElement: () => scrollElement,
    estimateSize: rowHeight,
    overscan: OVERSCAN_ROWS,
    getItemKey: keyOf,
  });
  return (
    <div style={{ position: 'relative', height: virtualizer.getTotalSize(), contain: 'strict' }} data-song-list>
      {virtualizer.getVirtualItems().map((item) => (
        <PlacedRow key={item.key} song={songs[item.index]} context={context} top={item.start} />
      ))}
    </div>
  );
}
