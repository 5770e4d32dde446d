/** Delay before a status change is announced; a newer change within it replaces the notice. */
export const NETWORK_NOTICE_DELAY_MS = 500;

export interface NetworkWatcherOptions {
  /** Stores the status; called at start (without a notice) and at once on every change. */
  setOnline: (online: boolean) => void;
  /** Announces the last status of a quick series of changes. */
  announce: (online: boolean) => void;
  /** Reads the initial status; the browser's online flag unless told otherwise. */
  readInitialStatus?: () => boolean | Promise<boolean>;
  target?: Window;
}

/**
 * Watches the window's "online" and "offline" events. Returns the function that removes the
 * listeners and any pending notice.
 */
export function watchNetworkStatus({
  setOnline,
  announce,
  readInitialStatus = () => navigator.onLine,
  target = window,
}: NetworkWatcherOptions): () => void {
  let known: boolean | undefined;
  let pendingNotice: number | undefined;
  let stopped = false;

  const change = (online: boolean) => {
    if (stopped || online === known) return;
    known = online;
    setOnline(online);
    window.clearTimeout(pendingNotice);
    pendingNotice = window.setTimeout(() => announce(online), NETWORK_NOTICE_DELAY_MS);
  };

  Promise.resolve()
    .then(readInitialStatus)
    .catch((error: unknown) => {
      console.warn('Failed to get initial network status:', error);
      return true;
    })
    .then((online) => {
      if (stopped || known !== undefined) return;
      known = online;
      setOnline(online);
    });

  const onOnline = () => change(true);
  const onOffline = () => change(false);
  target.addEventListener('online', onOnline);
  target.addEventListener('offline', onOffline);
  return () => {
    stopped = true;
    window.clearTimeout(pendingNotice);
    target.removeEventListener('online', onOnline);
    target.removeEventListener('offline', onOffline);
  };
}
