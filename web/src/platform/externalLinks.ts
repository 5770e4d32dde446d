import { invoke, isHostPresent } from './hostBridge';

/** Opens a URL in the system browser (or mail program) through the desktop host. */
export function openExternal(url: string): Promise<unknown> {
  return invoke('plugin:opener|open_url', { url });
}

/**
 * Inside the desktop host, `window.open` hands the URL to the system browser and returns an
 * empty placeholder object instead of a window (the web view has no second window to offer).
 * Opening nothing returns nothing. Outside the host it does nothing.
 */
export function routeWindowOpenToBrowser(): void {
  if (!isHostPresent()) return;
  window.open = ((url?: string | URL) => {
    if (url === undefined || url === null || url === '') return null;
    const address = typeof url === 'string' ? url : url.toString();
    openExternal(address).catch((error) => console.error('Opening an external link failed:', error));
    return {} as Window;
  }) as typeof window.open;
}
