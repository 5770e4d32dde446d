/**
 * The song setting store "song-setting-store": per-song display settings keyed by view key (a
 * song's document id, an external song's id, or a session page's key). Every field is saved.
 */
import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import { mergeSavedFields, persistedStorage, pick } from './persistedStorage';

export const SONG_SETTING_STORE_NAME = 'song-setting-store';

export interface SongSettingFields {
  /** View key to whether the song is shown in two columns. */
  twoColumns: Record<string, boolean>;
  /** View key to the transposition used where the song's own may not be changed. */
  localTranspose: Record<string, number>;
  /** View key to the auto-scroll duration chosen on this device, in seconds. */
  songDurations: Record<string, number>;
  /** Auto-scroll running on the song page. */
  detailScrolling: boolean;
}

export interface SongSettingActions {
  setTwoColumns(id: string, value: boolean): void;
  toggleTwoColumns(id: string): void;
  /** False when unset. */
  getTwoColumns(id: string): boolean;
  setLocalTranspose(id: string, semitones: number): void;
  /** The stored value, else the fallback, else 0. */
  getLocalTranspose(id: string, fallback?: number): number;
  resetLocalTranspose(id: string): void;
  setDetailScrolling(value: boolean): void;
  setSongDuration(id: string, seconds: number): void;
  /** Undefined when unset. */
  getSongDuration(id: string): number | undefined;
}

export type SongSettingState = SongSettingFields & SongSettingActions;

export const SONG_SETTING_DEFAULTS: SongSettingFields = {
  twoColumns: {},
  localTranspose: {},
  songDurations: {},
  detailScrolling: false,
};

const SONG_SETTING_SAVED_FIELDS = Object.keys(SONG_SETTING_DEFAULTS) as (keyof SongSettingFields)[];

const OLD_KEY_PREFIX = 'songs:';
const OLD_KEY_SUFFIX = ':twoColumns';

/**
 * Moves older local-storage two-column choices ("songs:" + id + ":twoColumns", JSON true or
 * false) into the store. A value that is not JSON is dropped; JSON of another type is left alone.
 */
function migrateTwoColumnsFromLocalStorage(store: SongSettingState): void {
  try {
    const storage = globalThis.localStorage;
    if (!storage) return;
    const oldKeys: string[] = [];
    for (let index = 0; index < storage.length; index++) {
      const key = storage.key(index);
      if (key && key.startsWith(OLD_KEY_PREFIX) && key.endsWith(OLD_KEY_SUFFIX)) oldKeys.push(key);
    }
    for (const key of oldKeys) {
      const songId = key.replace(OLD_KEY_PREFIX, '').replace(OLD_KEY_SUFFIX, '');
      let value: unknown;
      try {
        value = JSON.parse(storage.getItem(key) ?? '');
      } catch (error) {
        console.error('Failed to parse twoColumns from localStorage:', error);
        storage.removeItem(key);
        continue;
      }
      if (typeof value !== 'boolean') continue;
      store.setTwoColumns(songId, value);
      storage.removeItem(key);
      console.log(`Migrated twoColumns setting for song ${songId}:`, value);
    }
  } catch (error) {
    console.error('Error migrating twoColumns settings:', error);
  }
}

function without<Value>(mapping: Record<string, Value>, key: string): Record<string, Value> {
  const copy = { ...mapping };
  delete copy[key];
  return copy;
}

/** Creates a song setting store; the interface uses the one `useSongSettingStore`. */
export function createSongSettingStore() {
  return create<SongSettingState>()(
    persist(
      (set, get) => ({
        ...SONG_SETTING_DEFAULTS,
        setTwoColumns: (id, value) => set((state) => ({ twoColumns: { ...state.twoColumns, [id]: value } })),
        toggleTwoColumns: (id) => {
          const value = !get().getTwoColumns(id);
          console.log('songSettingStore - toggleTwoColumns for songId:', id, 'new value:', value);
          get().setTwoColumns(id, value);
        },
        getTwoColumns: (id) => get().twoColumns[id] ?? false,
        setLocalTranspose: (id, semitones) =>
          set((state) => ({ localTranspose: { ...state.localTranspose, [id]: semitones } })),
        getLocalTranspose: (id, fallback) => get().localTranspose[id] ?? fallback ?? 0,
        resetLocalTranspose: (id) => set((state) => ({ localTranspose: without(state.localTranspose, id) })),
        setDetailScrolling: (value) => set({ detailScrolling: value }),
        setSongDuration: (id, seconds) =>
          set((state) => ({ songDurations: { ...state.songDurations, [id]: seconds } })),
        getSongDuration: (id) => get().songDurations[id],
      }),
      {
        name: SONG_SETTING_STORE_NAME,
        version: 0,
        storage: createJSONStorage(persistedStorage),
        partialize: (state): SongSettingFields => pick(state, SONG_SETTING_SAVED_FIELDS),
        merge: (saved, current) => mergeSavedFields(current, saved, SONG_SETTING_SAVED_FIELDS),
        onRehydrateStorage: () => (state) => {
          if (state) migrateTwoColumnsFromLocalStorage(state);
        },
      },
    ),
  );
}

/** The interface's song setting store. */
export const useSongSettingStore = createSongSettingStore();
