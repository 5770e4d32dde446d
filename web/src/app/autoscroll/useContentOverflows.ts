import { useEffect, useState } from 'react';
import { getContainerHeight, getScrollHeight } from '../frame/scrollOperations';

/**
 * True while the page content is taller than its scroll container. Checked on the next
 * animation frame after `contentKey` changes and after every window resize.
 */
export function useContentOverflows(contentKey: unknown): boolean {
  const [overflows, setOverflows] = useState(false);
  useEffect(() => {
    let frame = 0;
    const check = () => {
      window.cancelAnimationFrame(frame);
      frame = window.requestAnimationFrame(() => setOverflows(getScrollHeight() > getContainerHeight()));
    };
    check();
    window.addEventListener('resize', check);
    return () => {
      window.cancelAnimationFrame(frame);
      window.removeEventListener('resize', check);
    };
  }, [contentKey]);
  return overflows;
}
