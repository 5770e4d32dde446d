import { useCallback, useEffect } from 'react';
import { useSignedInUserId } from '../../data/lists/hooks';
import { useAppStore, type SelectedSong } from '../../data/stores/appStore';
import { ScrollingControls } from '../autoscroll/ScrollingControls';
import { useAutoScroll } from '../autoscroll/useAutoScroll';
import { useContentOverflows } from '../autoscroll/useContentOverflows';
import { INSET_BOTTOM, INSET_TOP, VISIBLE_HEIGHT } from '../frame/layout';
import { useFrameGeometry } from '../frame/useFrameGeometry';
import { useSongSwipe } from './navigation/useSongSwipe';
import { useSongSwitcher } from './navigation/useSongSwitcher';
import { DetailOverlay } from './overlay/DetailOverlay';
import { useOverlayVisibility } from './overlay/useOverlayVisibility';
import { SongSheetArea } from './SongSheetArea';
import { SongTitleLine } from './SongTitleLine';
import { songKind } from './songKinds';
import { useRecordDuration } from './useRecordDuration';
import { useTransposition } from './viewer/useTransposition';

/** Room kept below the sheet area's least height. */
const SHEET_AREA_RESERVE_PX = 85;

/** The least height of the sheet area: the visible height less insets, header and 85 px. */
function useSheetAreaMinHeight(): string {
  const { headerHeight } = useFrameGeometry();
  return `calc(${VISIBLE_HEIGHT} - ${INSET_TOP} - ${INSET_BOTTOM} - ${headerHeight}px - ${SHEET_AREA_RESERVE_PX}px)`;
}

/**
 * The song page of one song: title line, sheet, the viewer overlay and the scrolling controls,
 * with the keys, swipes, mouse and wheel that drive them. It stays mounted from song to song.
 */
export function SongView({ song }: { song: SelectedSong }) {
  const userId = useSignedInUserId();
  const kind = songKind(song, userId);
  const arrowKeysScroll = useAppStore((state) => state.arrowKeysUpDown === 'ScrollSong');
  const overlay = useOverlayVisibility();
  const { value: transpose } = useTransposition(song);
  const writeDuration = useRecordDuration(song, kind);
  const { reveal } = overlay;
  const onDurationChange = useCallback(
    (seconds: number) => {
      reveal();
      writeDuration?.(seconds);
    },
    [reveal, writeDuration],
  );
  const autoScroll = useAutoScroll({ viewKey: song.id, arrowKeysScroll, onDurationChange });
  const contentOverflows = useContentOverflows(song.id);
  const { openNeighbour } = useSongSwitcher();
  const swipe = useSongSwipe((direction) => openNeighbour(direction === 'left' ? 'next' : 'previous'));
  const minHeight = useSheetAreaMinHeight();

  const { handleKeyDown } = autoScroll;
  useEffect(() => {
    window.addEventListener('keydown', handleKeyDown);
    return () => window.removeEventListener('keydown', handleKeyDown);
  }, [handleKeyDown]);

  return (
    <div className="song-detail-page" onMouseMove={reveal} onWheel={autoScroll.handleWheel} data-song-page={song.id}>
      <SongTitleLine song={song} />
      <SongSheetArea
        song={song}
        transpose={transpose}
        minHeight={minHeight}
        onTouchStart={(event) => {
          reveal();
          autoScroll.handleTouchStart();
          swipe.onTouchStart(event);
        }}
        onTouchMove={swipe.onTouchMove}
        onTouchEnd={swipe.onTouchEnd}
      />
      <DetailOverlay
        viewKey={song.id}
        pdf
        isSession={false}
        visible={overlay.visible}
        onInteraction={reveal}
        onPointerEnter={overlay.onPointerEnter}
        onPointerLeave={overlay.onPointerLeave}
      />
      <ScrollingControls
        visible={overlay.visible && contentOverflows}
        scrolling={autoScroll.scrolling}
        duration={autoScroll.duration}
        onToggle={() => {
          autoScroll.handleScrollingToggle();
          reveal();
        }}
        onDurationChange={autoScroll.handleDurationChange}
        onPointerEnter={overlay.onPointerEnter}
        onPointerLeave={overlay.onPointerLeave}
      />
    </div>
  );
}
