import { useVirtualizer } from '@tanstack/react-virtual';
import type { SongRecord } from '../../data/model/types';
import { LibrarySongRow, type RowContext } from './LibrarySongRow';
import { ROW_HEIGHT } from './scrollToSongInSidebar';

/** Rows rendered beyond the visible range on either side. */
export const OVERSCAN_ROWS = 30;

export interface VirtualSongListProps {
  songs: readonly SongRecord[];
  context: RowContext;
  /** The element that scrolls the list. */
  scrollElement: HTMLElement | null;
}

/** A list that renders only the rows in view and up to 30 rows beyond on either side. */
export function VirtualSongList({ songs, context, scrollElement }: VirtualSongListProps) {
  const virtualizer = useVirtualizer({
    count: songs.length,
    getScrollElement: () => scrollElement,
    estimateSize: () => ROW_HEIGHT,
    overscan: OVERSCAN_ROWS,
    getItemKey: (index) => songs[index].id,
  });
  return (
    <div style={{ position: 'relative', height: virtualizer.getTotalSize() }} data-song-list>
      {virtualizer.getVirtualItems().map((item) => (
        <LibrarySongRow
          key={item.key}
          song={songs[item.index]}
          context={context}
          style={{ position: 'absolute', top: 0, left: 0, transform: `translateY(${item.start}px)` }}
        />
      ))}
    </div>
  );
}
