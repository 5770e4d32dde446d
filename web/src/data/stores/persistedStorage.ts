/**
 * The storage under the persisted interface stores: one JSON text per store name in the
 * IndexedDB database "keyval-store", object store "keyval".
 */
import { del, get, set, type UseStore } from 'idb-keyval';
import type { StateStorage } from 'zustand/middleware';
import { createKeyvalStore } from './keyvalDatabase';

function isEmptyValue(value: unknown): boolean {
  return value === null || value === undefined || value === 'null' || value === 'undefined';
}

/** Storage for zustand's `persist`; reads never fail (a failed read counts as nothing saved). */
export function createPersistedStorage(store: UseStore = createKeyvalStore()): StateStorage {
  return {
    async getItem(key) {
      try {
        const value = await get<string>(key, store);
        return value ?? null;
      } catch (error) {
        console.error(`[IndexedDB] Error retrieving item ${key}:`, error);
        return null;
      }
    },
    async setItem(key, value) {
      if (isEmptyValue(value)) {
        console.warn(`[IndexedDB] Skipping save of ${key} due to null/undefined value:`, value);
        return;
      }
      try {
        await set(key, value, store);
      } catch (error) {
        console.error(`[IndexedDB] Error saving item ${key}:`, error);
        throw error;
      }
    },
    async removeItem(key) {
      try {
        await del(key, store);
      } catch (error) {
        console.error(`[IndexedDB] Error deleting item ${key}:`, error);
        throw error;
      }
    },
  };
}

let sharedStorage: StateStorage | undefined;

/** The one storage both interface stores share (one database connection). */
export function persistedStorage(): StateStorage {
  sharedStorage ??= createPersistedStorage();
  return sharedStorage;
}

/** Copies the named fields of a state. */
export function pick<State, Key extends keyof State>(state: State, keys: readonly Key[]): Pick<State, Key> {
  const picked = {} as Pick<State, Key>;
  for (const key of keys) picked[key] = state[key];
  return picked;
}

/**
 * Restores saved fields over the current state field by field: only the fields a store saves are
 * taken from storage, so a stored value can never replace another field or an action.
 */
export function mergeSavedFields<State>(current: State, saved: unknown, savedFields: readonly (keyof State)[]): State {
  if (saved === null || typeof saved !== 'object') return current;
  const merged = { ...current };
  for (const field of savedFields) {
    if (Object.prototype.hasOwnProperty.call(saved, field)) {
      merged[field] = (saved as State)[field];
    }
  }
  return merged;
}
