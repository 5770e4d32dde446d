import { useEffect } from 'react';
import { useAppStore } from '../../../data/stores/appStore';
import { useScreenClasses } from '../../frame/screenClasses';

/**
 * Closes an open sidebar when the content area is clicked (on touch devices: touched) while the
 * device is a touch device or the window is mobile-width, where the sidebar covers the page.
 */
export function SidebarCloser() {
  const { isTouch, isMobile } = useScreenClasses();
  const sidebarOpen = useAppStore((state) => state.sidebarOpen);
  const active = sidebarOpen && (isTouch || isMobile);

  useEffect(() => {
    const content = document.querySelector<HTMLElement>('[data-content-container]');
    if (!active || !content) return;
    const eventName = isTouch ? 'touchstart' : 'click';
    const close = () => useAppStore.getState().setSidebarOpen(false);
    content.addEventListener(eventName, close, { passive: true });
    return () => content.removeEventListener(eventName, close);
  }, [active, isTouch]);

  return null;
}
