const NOISE = 'ResizeObserver loop limit exceeded';

function carriesNoise(value: unknown): boolean {
  if (typeof value === 'string') return value.includes(NOISE);
  if (value instanceof Error) return value.message.includes(NOISE);
  return false;
}

/**
 * Drops the harmless "ResizeObserver loop limit exceeded" report from console errors, unhandled
 * promise rejections and window error events; everything else passes unchanged.
 */
export function installConsoleFilter(): void {
  const consoleError = console.error.bind(console);
  console.error = (...args: unknown[]) => {
    if (carriesNoise(args[0])) return;
    consoleError(...args);
  };
  window.addEventListener('unhandledrejection', (event) => {
    if (carriesNoise(event.reason)) event.preventDefault();
  });
  window.addEventListener('error', (event) => {
    if (carriesNoise(event.message) || carriesNoise(event.error)) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  });
}
