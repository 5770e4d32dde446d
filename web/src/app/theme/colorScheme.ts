import type { MantineColorSchemeManager } from '@mantine/core';

/** Local-storage key of the colour scheme; the start page reads it before the first paint. */
export const COLOR_SCHEME_KEY = 'color-scheme-value';

/** The schemes the interface paints. */
export type ColorScheme = 'light' | 'dark';

type StoredScheme = ColorScheme | 'auto';

function isStoredScheme(value: unknown): value is StoredScheme {
  return value === 'light' || value === 'dark' || value === 'auto';
}

/** The stored scheme, "light" when nothing (or something unreadable) is stored. */
export function readStoredColorScheme(): StoredScheme {
  try {
    const value = window.localStorage.getItem(COLOR_SCHEME_KEY);
    return isStoredScheme(value) ? value : 'light';
  } catch {
    return 'light';
  }
}

/** Sets the scheme on the document's root element, where every style reads it. */
export function applyColorSchemeAttribute(scheme: StoredScheme): void {
  document.documentElement.setAttribute('data-color-scheme', scheme);
}

/**
 * Keeps Mantine's colour scheme under `color-scheme-value` and mirrors every change to the
 * root element's `data-color-scheme`, also for changes made in another window of this origin.
 */
export function colorSchemeManager(): MantineColorSchemeManager {
  let onStorage: ((event: StorageEvent) => void) | undefined;
  return {
    get: () => readStoredColorScheme(),
    set: (value) => {
      applyColorSchemeAttribute(value);
      try {
        window.localStorage.setItem(COLOR_SCHEME_KEY, value);
      } catch (error) {
        console.warn('Could not store the colour scheme:', error);
      }
    },
    subscribe: (onUpdate) => {
      onStorage = (event) => {
        if (event.storageArea === window.localStorage && event.key === COLOR_SCHEME_KEY && isStoredScheme(event.newValue)) {
          applyColorSchemeAttribute(event.newValue);
          onUpdate(event.newValue);
        }
      };
      window.addEventListener('storage', onStorage);
    },
    unsubscribe: () => {
      if (onStorage) window.removeEventListener('storage', onStorage);
      onStorage = undefined;
    },
    clear: () => {
      try {
        window.localStorage.removeItem(COLOR_SCHEME_KEY);
      } catch {
        // Nothing stored that could be removed.
      }
    },
  };
}
