import { useEffect } from 'react';

/**
 * Keeps the root element's `--vh` at 1 % of the visible height (visual viewport where offered),
 * rounded to two decimals and written only when it changes.
 */
export function useVisibleHeight(): void {
  useEffect(() => {
    const viewport = window.visualViewport;
    let current = '';
    const update = () => {
      const height = viewport ? viewport.height : window.innerHeight;
      const rounded = `${Number((height / 100).toFixed(2))}px`;
      if (rounded === current) return;
      current = rounded;
      document.documentElement.style.setProperty('--vh', rounded);
      console.log('setVH', rounded);
    };
    update();
    const target: EventTarget = viewport ?? window;
    target.addEventListener('resize', update);
    return () => target.removeEventListener('resize', update);
  }, []);
}
