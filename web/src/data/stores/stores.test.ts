import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

type AppStoreModule = typeof import('./appStore');
type SongSettingModule = typeof import('./songSettingStore');

function readSaved(name: string): Promise<unknown> {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('keyval-store');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('keyval')) {
        db.close();
        resolve(undefined);
        return;
      }
      const request = db.transaction('keyval').objectStore('keyval').get(name);
      request.onsuccess = () => {
        db.close();
        resolve(request.result === undefined ? undefined : JSON.parse(request.result as string));
      };
      request.onerror = () => reject(request.error);
    };
  });
}

/** Creates the database as an older version of the program left it: the store and one value. */
function seedSaved(name: string, value: unknown): Promise<void> {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('keyval-store');
    open.onupgradeneeded = () => open.result.createObjectStore('keyval');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('keyval', 'readwrite');
      tx.objectStore('keyval').put(JSON.stringify(value), name);
      tx.oncomplete = () => {
        db.close();
        resolve();
      };
    };
  });
}

async function loadStores() {
  vi.resetModules();
  const app: AppStoreModule = await import('./appStore');
  const songSettings: SongSettingModule = await import('./songSettingStore');
  await Promise.all([
    vi.waitUntil(() => app.useAppStore.persist.hasHydrated()),
    vi.waitUntil(() => songSettings.useSongSettingStore.persist.hasHydrated()),
  ]);
  return { appStore: app.useAppStore, songSettingStore: songSettings.useSongSettingStore };
}

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('persisted stores', () => {
  it('start with the defaults on an empty database and save only the saved subset', async () => {
    const { appStore, songSettingStore } = await loadStores();
    expect(appStore.getState()).toMatchObject({
      selectedView: 'all-songs',
      detailFontSize: 1,
      sidebarOpen: true,
      arrowKeysUpDown: 'SwitchSongs',
      initialSongLoading: true,
      networkOnline: null,
    });
    expect(await readSaved('app-store')).toBeUndefined();

    appStore.getState().setDetailFontSize(1.3);
    appStore.getState().setSearchQuery('not saved');
    appStore.getState().setSelectedSong({ id: 'u1:s1' } as never);
    songSettingStore.getState().setTwoColumns('u1:s1', true);

    await vi.waitFor(async () =>
      expect(await readSaved('app-store')).toEqual({
        state: {
          filterNonPlayed: false,
          detailFontSize: 1.3,
          detailHideChords: false,
          headerMenuOpen: false,
          headerOverflowDetected: false,
          arrowKeysUpDown: 'SwitchSongs',
          userExplicitlySignedOut: false,
        },
        version: 0,
      }),
    );
    await vi.waitFor(async () =>
      expect(await readSaved('song-setting-store')).toEqual({
        state: { twoColumns: { 'u1:s1': true }, localTranspose: {}, songDurations: {}, detailScrolling: false },
        version: 0,
      }),
    );
  });

  it('restore saved fields over the defaults and ignore anything else stored', async () => {
    await seedSaved('app-store', {
      state: { detailHideChords: true, filterNonPlayed: true, searchQuery: 'stale', setSidebarOpen: 'junk' },
      version: 0,
    });
    await seedSaved('song-setting-store', { state: { localTranspose: { x: -3 } }, version: 0 });
    const { appStore, songSettingStore } = await loadStores();
    expect(appStore.getState()).toMatchObject({ detailHideChords: true, filterNonPlayed: true, searchQuery: '' });
    expect(typeof appStore.getState().setSidebarOpen).toBe('function');
    expect(songSettingStore.getState().getLocalTranspose('x')).toBe(-3);
    expect(songSettingStore.getState().twoColumns).toEqual({});
  });

  it('ignore a saved value of another version', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await seedSaved('app-store', { state: { detailHideChords: true }, version: 1 });
    const { appStore } = await loadStores();
    expect(appStore.getState().detailHideChords).toBe(false);
    expect(error).toHaveBeenCalledWith(
      "State loaded from storage couldn't be migrated since no migrate function was provided",
    );
  });

  it('create the object store in a database that lacks it', async () => {
    await new Promise<void>((resolve) => {
      const open = indexedDB.open('keyval-store', 3);
      open.onupgradeneeded = () => open.result.createObjectStore('other');
      open.onsuccess = () => {
        open.result.close();
        resolve();
      };
    });
    const { appStore } = await loadStores();
    appStore.getState().setDetailHideChords(true);
    await vi.waitFor(async () =>
      expect(await readSaved('app-store')).toMatchObject({ state: { detailHideChords: true } }),
    );
  });
});

describe('local-storage migrations', () => {
  it('move the older arrow-key choice into the app store', async () => {
    localStorage.setItem('ArrowKeysUpDown', 'ScrollSong');
    const { appStore } = await loadStores();
    expect(appStore.getState().arrowKeysUpDown).toBe('ScrollSong');
    expect(localStorage.getItem('ArrowKeysUpDown')).toBeNull();
    await vi.waitFor(async () =>
      expect(await readSaved('app-store')).toMatchObject({ state: { arrowKeysUpDown: 'ScrollSong' } }),
    );
  });

  it('move boolean two-column choices, drop unreadable ones and leave other JSON alone', async () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem('songs:abc:twoColumns', 'true');
    localStorage.setItem('songs:u1:s2:twoColumns', 'false');
    localStorage.setItem('songs:bad:twoColumns', 'yes');
    localStorage.setItem('songs:num:twoColumns', '1');
    localStorage.setItem('uiLanguage', 'cs');

    const { songSettingStore } = await loadStores();
    const settings = songSettingStore.getState();
    expect(settings.getTwoColumns('abc')).toBe(true);
    expect(settings.twoColumns).toEqual({ abc: true, 'u1:s2': false });
    expect(localStorage.getItem('songs:abc:twoColumns')).toBeNull();
    expect(localStorage.getItem('songs:u1:s2:twoColumns')).toBeNull();
    expect(localStorage.getItem('songs:bad:twoColumns')).toBeNull();
    expect(localStorage.getItem('songs:num:twoColumns')).toBe('1');
    expect(localStorage.getItem('uiLanguage')).toBe('cs');
    expect(log).toHaveBeenCalledWith('Migrated twoColumns setting for song abc:', true);
    expect(error).toHaveBeenCalledWith('Failed to parse twoColumns from localStorage:', expect.any(SyntaxError));
    await vi.waitFor(async () =>
      expect(await readSaved('song-setting-store')).toMatchObject({ state: { twoColumns: { abc: true } } }),
    );
  });
});

describe('app store actions', () => {
  it('follow their rules', async () => {
    const { appStore } = await loadStores();
    const store = () => appStore.getState();

    store().setSettingsModalOpen(true);
    store().setUpdateModalOpen(true);
    store().setUserModalOpen(true);
    store().setSearchModalOpen(true);
    expect(store()).toMatchObject({ searchModalOpen: true, settingsModalOpen: false, updateModalOpen: false, userModalOpen: true });

    store().setAuthLoading(true);
    store().setSongsLoading(false);
    expect(store().globalLoading).toBe(true);
    store().setAuthLoading(false);
    expect(store().globalLoading).toBe(false);

    store().setDropdownOpened(true);
    store().setSidebarOpen(false);
    expect(store()).toMatchObject({ sidebarOpen: false, dropdownOpened: false });
    store().toggleSidebar();
    expect(store().sidebarOpen).toBe(true);

    store().toggleHeaderHidden(true);
    expect(store()).toMatchObject({ headerHidden: true, headerHiddenSidebarCached: true, sidebarOpen: false });
    store().toggleHeaderHidden(false);
    expect(store()).toMatchObject({ headerHidden: false, headerHiddenSidebarCached: false, sidebarOpen: true });

    store().setSelectedSong({ id: 'u1:s1' } as never);
    expect(store().selectedSongId).toBe('u1:s1');
    store().setSelectedSong(null);
    expect(store().selectedSongId).toBeNull();
  });

  it('close the view menu at once and switch the view on the next turn', async () => {
    const { appStore } = await loadStores();
    const store = () => appStore.getState();
    store().setSidebarOpen(false);
    store().setDropdownOpened(true);
    store().openAuthor('k1');
    expect(store().dropdownOpened).toBe(false);
    expect(store().isAllSongsOpened()).toBe(true);
    await vi.waitFor(() => expect(store().authorView()).toEqual({ type: 'author', id: 'k1' }));
    expect(store().sidebarOpen).toBe(true);
    expect(store().isAuthorOpened()).toBe(true);
    expect(store().playlistView()).toBeNull();
    store().openPlaylist('p1');
    await vi.waitFor(() => expect(store().isPlaylistOpened()).toBe(true));
  });
});

describe('song setting store actions', () => {
  it('keep local transpositions with their fallback and toggle columns', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const { songSettingStore } = await loadStores();
    const store = () => songSettingStore.getState();
    expect(store().getLocalTranspose('x', 3)).toBe(3);
    expect(store().getLocalTranspose('x')).toBe(0);
    store().setLocalTranspose('x', -2);
    expect(store().getLocalTranspose('x', 3)).toBe(-2);
    store().resetLocalTranspose('x');
    expect(store().getLocalTranspose('x', 3)).toBe(3);

    expect(store().getTwoColumns('s')).toBe(false);
    store().toggleTwoColumns('s');
    expect(store().getTwoColumns('s')).toBe(true);
    expect(console.log).toHaveBeenCalledWith('songSettingStore - toggleTwoColumns for songId:', 's', 'new value:', true);

    expect(store().getSongDuration('s')).toBeUndefined();
    store().setSongDuration('s', 240);
    expect(store().getSongDuration('s')).toBe(240);
  });
});

describe('persisted storage failures', () => {
  it('log a failed read as nothing saved, a failed write and delete as passed-on errors', async () => {
    const { createPersistedStorage } = await import('./persistedStorage');
    const broken = new Error('quota');
    const storage = createPersistedStorage(() => Promise.reject(broken));
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});

    expect(await storage.getItem('app-store')).toBeNull();
    expect(error).toHaveBeenCalledWith('[IndexedDB] Error retrieving item app-store:', broken);
    await expect(storage.setItem('app-store', '{}')).rejects.toBe(broken);
    expect(error).toHaveBeenCalledWith('[IndexedDB] Error saving item app-store:', broken);
    await expect(storage.removeItem('app-store')).rejects.toBe(broken);
    expect(error).toHaveBeenCalledWith('[IndexedDB] Error deleting item app-store:', broken);

    await storage.setItem('app-store', 'null');
    expect(warn).toHaveBeenCalledWith('[IndexedDB] Skipping save of app-store due to null/undefined value:', 'null');
  });
});
