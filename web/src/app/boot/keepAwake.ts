let lock: WakeLockSentinel | undefined;

async function requestLock(): Promise<void> {
  try {
    if (!('wakeLock' in navigator)) throw new Error('Screen Wake Lock API is not available');
    if (lock && !lock.released) await lock.release();
    lock = await navigator.wakeLock.request('screen');
  } catch (error) {
    console.warn('Failed to keep screen awake:', error);
  }
}

/**
 * Asks the web view to keep the screen on, and asks again whenever the page becomes visible
 * again or enters or leaves full screen (the web view drops the lock then).
 */
export function keepScreenAwake(): Promise<void> {
  const renew = () => {
    if (document.visibilityState === 'visible') void requestLock();
  };
  document.addEventListener('visibilitychange', renew);
  document.addEventListener('fullscreenchange', renew);
  return requestLock();
}
