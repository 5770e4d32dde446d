import { useCallback, useEffect, useRef, useState } from 'react';
import { useAppStore } from '../../../data/stores/appStore';

/** The toolbar overflows when its buttons need more than the window width less this. */
export const TOOLBAR_WIDTH_RESERVE_PX = 150;
const RESIZE_DEBOUNCE_MS = 100;

/**
 * Measures the toolbar's buttons (the element given `measuredRef`) on the next animation frame
 * after `contentKey` changes and 100 ms after the last window resize, and keeps
 * `headerOverflowDetected` up to date. Gives whether a first measurement has been made.
 */
export function useToolbarOverflow(contentKey: string) {
  const measuredRef = useRef<HTMLDivElement>(null);
  const [measured, setMeasured] = useState(false);

  const measure = useCallback(() => {
    const buttons = measuredRef.current;
    if (!buttons) return;
    const overflows = buttons.scrollWidth > window.innerWidth - TOOLBAR_WIDTH_RESERVE_PX;
    const store = useAppStore.getState();
    if (store.headerOverflowDetected !== overflows) store.setHeaderOverflowDetected(overflows);
    setMeasured(true);
  }, []);

  useEffect(() => {
    const frame = window.requestAnimationFrame(measure);
    return () => window.cancelAnimationFrame(frame);
  }, [contentKey, measure]);

  useEffect(() => {
    let timer = 0;
    const onResize = () => {
      window.clearTimeout(timer);
      timer = window.setTimeout(() => window.requestAnimationFrame(measure), RESIZE_DEBOUNCE_MS);
    };
    window.addEventListener('resize', onResize);
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener('resize', onResize);
    };
  }, [measure]);

  return { measuredRef, measured };
}
