import { useEffect, useState } from 'react';

/** A swipe must start this close to the left edge. */
export const EDGE_WIDTH_PX = 20;
/** Horizontal distance for a full drag of the sidebar. */
export const FULL_DRAG_PX = 200;
/** Vertical drift that cancels, and the horizontal distance that opens. */
export const SWIPE_THRESHOLD_PX = 50;
/** A drag left alone resets after this long. */
export const DRAG_RESET_MS = 1000;

const IGNORED_TARGETS = 'button, input, select, textarea';

/**
 * On touch screens while the sidebar is closed, a swipe from the left edge drags the sidebar
 * in. Returns the drag progress (0…1) while dragging, else null.
 */
export function useEdgeSwipe({ enabled, onOpen }: { enabled: boolean; onOpen: () => void }): number | null {
  const [progress, setProgress] = useState<number | null>(null);

  useEffect(() => {
    if (!enabled) return;
    let start: { x: number; y: number } | null = null;
    let resetTimer: number | undefined;

    const reset = () => {
      start = null;
      window.clearTimeout(resetTimer);
      setProgress(null);
    };
    const onStart = (event: TouchEvent) => {
      const touch = event.touches[0];
      const target = event.target as Element | null;
      if (!touch || touch.clientX > EDGE_WIDTH_PX || target?.closest(IGNORED_TARGETS)) return;
      start = { x: touch.clientX, y: touch.clientY };
      window.clearTimeout(resetTimer);
      resetTimer = window.setTimeout(reset, DRAG_RESET_MS);
      setProgress(0);
    };
    const onMove = (event: TouchEvent) => {
      const touch = event.touches[0];
      if (!start || !touch) return;
      if (Math.abs(touch.clientY - start.y) > SWIPE_THRESHOLD_PX) {
        reset();
        return;
      }
      setProgress(Math.min(1, Math.max(0, (touch.clientX - start.x) / FULL_DRAG_PX)));
    };
    const onEnd = (event: TouchEvent) => {
      const touch = event.changedTouches[0];
      if (start && touch) {
        const dx = touch.clientX - start.x;
        const dy = Math.abs(touch.clientY - start.y);
        if (dx > SWIPE_THRESHOLD_PX && dx > dy) onOpen();
      }
      reset();
    };

    document.addEventListener('touchstart', onStart, { passive: true });
    document.addEventListener('touchmove', onMove, { passive: true });
    document.addEventListener('touchend', onEnd);
    document.addEventListener('touchcancel', reset);
    return () => {
      reset();
      document.removeEventListener('touchstart', onStart);
      document.removeEventListener('touchmove', onMove);
      document.removeEventListener('touchend', onEnd);
      document.removeEventListener('touchcancel', reset);
    };
  }, [enabled, onOpen]);

  return progress;
}
