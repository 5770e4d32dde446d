import { useRef, type TouchEvent } from 'react';

/** A swipe counts from this distance and this speed. */
export const SWIPE_MIN_DISTANCE_PX = 50;
export const SWIPE_MIN_SPEED_PX_PER_MS = 0.3;
/** Touches starting this close to a side edge belong to the edges (the sidebar's swipe). */
export const SWIPE_EDGE_MARGIN_PX = 50;

const INTERACTIVE_SELECTOR =
  'button, [role="button"], input, select, textarea, .detail-overlay, .scrolling-controls, [data-interactive="true"]';

interface TouchPoint {
  x: number;
  y: number;
  time: number;
}

export type SwipeDirection = 'left' | 'right';

/**
 * The horizontal swipe a tracked touch made: none when it went less than 50 px, slower than
 * 0.3 px per ms, or more up or down than sideways.
 */
export function swipeDirection(start: TouchPoint, end: TouchPoint): SwipeDirection | null {
  const dx = end.x - start.x;
  const dy = end.y - start.y;
  const distance = Math.hypot(dx, dy);
  const duration = Math.max(end.time - start.time, 1);
  if (distance < SWIPE_MIN_DISTANCE_PX || distance / duration < SWIPE_MIN_SPEED_PX_PER_MS) return null;
  if (Math.abs(dx) <= Math.abs(dy)) return null;
  return dx < 0 ? 'left' : 'right';
}

/**
 * Touch handlers for the sheet: a swipe to the left calls `onSwipe('left')` (the next song), to
 * the right `onSwipe('right')`. Touches on controls or near the side edges are not tracked.
 */
export function useSongSwipe(onSwipe: (direction: SwipeDirection) => void) {
  const start = useRef<TouchPoint | null>(null);
  const last = useRef<TouchPoint | null>(null);

  const point = (event: TouchEvent): TouchPoint => {
    const touch = event.changedTouches[0];
    return { x: touch.clientX, y: touch.clientY, time: event.timeStamp };
  };

  return {
    onTouchStart: (event: TouchEvent) => {
      start.current = null;
      const target = event.target instanceof Element ? event.target : null;
      if (event.touches.length !== 1 || target?.closest(INTERACTIVE_SELECTOR)) return;
      const begin = point(event);
      if (begin.x < SWIPE_EDGE_MARGIN_PX || begin.x > window.innerWidth - SWIPE_EDGE_MARGIN_PX) return;
      start.current = begin;
      last.current = begin;
    },
    onTouchMove: (event: TouchEvent) => {
      if (start.current) last.current = point(event);
    },
    onTouchEnd: () => {
      const begin = start.current;
      const end = last.current;
      start.current = null;
      if (!begin || !end) return;
      const direction = swipeDirection(begin, end);
      if (direction) onSwipe(direction);
    },
  };
}
