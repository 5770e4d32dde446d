import { useCallback, useEffect, useRef } from 'react';
import { useSongSettingStore } from '../../data/stores/songSettingStore';
import { scrollBy } from '../frame/scrollOperations';
import { isInsideDialog, isTextEntryTarget } from '../song/keys/keyTargets';
import { AutoScrollController } from './autoScrollController';
import { pageScrollSurface } from './pageScrollSurface';
import { DEFAULT_SONG_DURATION_S } from './scrollDuration';

/** How far one arrow key scrolls the page. */
export const ARROW_SCROLL_STEP_PX = 200;

export interface AutoScrollOptions {
  /** The view key under which the duration is kept. */
  viewKey: string;
  /** True when the up and down keys scroll the page (instead of switching songs). */
  arrowKeysScroll: boolean;
  /** Called with every new duration, after it is stored on this device. */
  onDurationChange?: (seconds: number) => void;
}

export interface AutoScrollHandlers {
  /** Whether automatic scrolling is on. */
  scrolling: boolean;
  /** The duration in force for this view key, in seconds. */
  duration: number;
  handleTouchStart: () => void;
  handleWheel: () => void;
  handleScrollingToggle: () => void;
  handleDurationChange: (seconds: number) => void;
  handleKeyDown: (event: KeyboardEvent) => void;
}

/**
 * Automatic scrolling of the page at the speed of the song under `viewKey`: follows the
 * song setting store's on/off flag, pauses for user scrolls, switches itself off at the end of
 * the page and whenever the view key changes.
 */
export function useAutoScroll({ viewKey, arrowKeysScroll, onDurationChange }: AutoScrollOptions): AutoScrollHandlers {
  const scrolling = useSongSettingStore((state) => state.detailScrolling);
  const storedDuration = useSongSettingStore((state) => state.songDurations[viewKey]);
  const duration = storedDuration ?? DEFAULT_SONG_DURATION_S;
  const durationRef = useRef(duration);
  durationRef.current = duration;

  const controllerRef = useRef<AutoScrollController | null>(null);
  controllerRef.current ??= new AutoScrollController(
    pageScrollSurface,
    () => durationRef.current,
    () => useSongSettingStore.getState().setDetailScrolling(false),
  );
  const controller = controllerRef.current;

  useEffect(() => {
    if (scrolling) controller.start();
    else controller.stop();
  }, [controller, scrolling]);
  useEffect(() => () => controller.stop(), [controller]);

  useEffect(() => {
    useSongSettingStore.getState().setDetailScrolling(false);
  }, [viewKey]);

  const userScrolled = useCallback(() => {
    if (useSongSettingStore.getState().detailScrolling) controller.userScrolled();
  }, [controller]);

  const handleScrollingToggle = useCallback(() => {
    const store = useSongSettingStore.getState();
    store.setDetailScrolling(!store.detailScrolling);
  }, []);

  const handleDurationChange = useCallback(
    (seconds: number) => {
      useSongSettingStore.getState().setSongDuration(viewKey, seconds);
      durationRef.current = seconds;
      controller.restart();
      onDurationChange?.(seconds);
    },
    [controller, onDurationChange, viewKey],
  );

  const handleKeyDown = useCallback(
    (event: KeyboardEvent) => {
      if (event.defaultPrevented || isTextEntryTarget(event.target) || isInsideDialog(event.target)) return;
      if (event.code === 'Space') {
        event.preventDefault();
        handleScrollingToggle();
      } else if (arrowKeysScroll && (event.code === 'ArrowDown' || event.code === 'ArrowUp')) {
        event.preventDefault();
        scrollBy(0, event.code === 'ArrowDown' ? ARROW_SCROLL_STEP_PX : -ARROW_SCROLL_STEP_PX, 'smooth');
        userScrolled();
      }
    },
    [arrowKeysScroll, handleScrollingToggle, userScrolled],
  );

  return {
    scrolling,
    duration,
    handleTouchStart: userScrolled,
    handleWheel: userScrolled,
    handleScrollingToggle,
    handleDurationChange,
    handleKeyDown,
  };
}
