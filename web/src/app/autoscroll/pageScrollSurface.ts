import { getContainerHeight, getScrollHeight, getScrollTop, setScrollTop } from '../frame/scrollOperations';
import type { ScrollSurface } from './autoScrollController';

/** The first sheet on the page; its height sets the scrolling speed. */
export function findSheet(): HTMLElement | null {
  return document.querySelector<HTMLElement>('.song-content');
}

/** The page's scroll container (content area or window) as the controller sees it. */
export const pageScrollSurface: ScrollSurface = {
  requestFrame: (callback) => window.requestAnimationFrame(callback),
  cancelFrame: (handle) => window.cancelAnimationFrame(handle),
  setTimer: (callback, delayMs) => window.setTimeout(callback, delayMs),
  clearTimer: (handle) => window.clearTimeout(handle),
  sheetHeight: () => findSheet()?.getBoundingClientRect().height ?? null,
  scrollTop: getScrollTop,
  setScrollTop: (top) => setScrollTop(top, 'instant'),
  scrollEnd: () => getScrollHeight() - getContainerHeight(),
};
