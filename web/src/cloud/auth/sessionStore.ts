/**
 * The session kept in the web view's local storage, so that a user stays signed in across
 * restarts and every window of the program shares one sign-in.
 */
import type { KeyValueStorage, StoredSession } from './types';

export const SESSION_STORAGE_KEY = 'zorvane.auth.session';

/** Memory storage for places without local storage (tests in Node). */
export function memoryStorage(): KeyValueStorage {
  const values = new Map<string, string>();
  return {
    getItem: (key) => values.get(key) ?? null,
    setItem: (key, value) => void values.set(key, value),
    removeItem: (key) => void values.delete(key),
  };
}

function isStoredSession(value: unknown): value is StoredSession {
  const session = value as StoredSession | null;
  return (
    typeof session?.idToken === 'string' &&
    typeof session.refreshToken === 'string' &&
    typeof session.expiresAt === 'number' &&
    typeof session.user?.uid === 'string'
  );
}

/** Reads and writes the one stored session. */
export class SessionStore {
  constructor(
    private readonly storage: KeyValueStorage,
    readonly key: string = SESSION_STORAGE_KEY,
  ) {}

  /** The stored session, or null when none is stored or the stored text is unreadable. */
  read(): StoredSession | null {
    try {
      const text = this.storage.getItem(this.key);
      if (text === null) return null;
      const value: unknown = JSON.parse(text);
      return isStoredSession(value) ? value : null;
    } catch {
      return null;
    }
  }

  write(session: StoredSession | null): void {
    try {
      if (session) this.storage.setItem(this.key, JSON.stringify(session));
      else this.storage.removeItem(this.key);
    } catch (error) {
      // A full or disabled storage only costs staying signed in across restarts.
      console.warn('Could not keep the sign-in on this device:', error);
    }
  }
}
