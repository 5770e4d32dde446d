/**
 * Scrolling shared by the song and session pages. Session pages scroll the window; every other
 * route scrolls the content area (the element marked `data-content-container`), or the window
 * when that element is missing.
 */

/** True on routes whose path contains "/session/": there the window scrolls. */
export function isWindowScrollRoute(path = window.location.pathname): boolean {
  return path.includes('/session/');
}

/** The element that scrolls the page content, or the window. */
export function getScrollContainer(): HTMLElement | Window {
  if (isWindowScrollRoute()) return window;
  return document.querySelector<HTMLElement>('[data-content-container]') ?? window;
}

export function scrollToTop(behavior: ScrollBehavior = 'smooth'): void {
  getScrollContainer().scrollTo({ top: 0, behavior });
}

export function scrollBy(left: number, top: number, behavior: ScrollBehavior = 'smooth'): void {
  getScrollContainer().scrollBy({ left, top, behavior });
}

export function getScrollTop(): number {
  const container = getScrollContainer();
  return container instanceof Window ? container.scrollY : container.scrollTop;
}

export function setScrollTop(top: number, behavior: ScrollBehavior = 'auto'): void {
  getScrollContainer().scrollTo({ top, behavior });
}

/** Inner height of the window or client height of the content area. */
export function getContainerHeight(): number {
  const container = getScrollContainer();
  return container instanceof Window ? container.innerHeight : container.clientHeight;
}

/** Scroll height of the document or of the content area. */
export function getScrollHeight(): number {
  const container = getScrollContainer();
  return container instanceof Window ? document.documentElement.scrollHeight : container.scrollHeight;
}
