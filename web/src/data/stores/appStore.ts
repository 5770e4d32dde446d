/**
 * The app store "app-store": the state of views, dialogs and viewer options. A subset of its
 * fields is saved to IndexedDB and restored at start.
 */
import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import type { ExternalSong, SongRecord } from '../model/types';
import { mergeSavedFields, persistedStorage, pick } from './persistedStorage';

export const APP_STORE_NAME = 'app-store';

/** The sidebar view: the library, the queue, one playlist, one author or external results. */
export type SelectedView =
  | 'all-songs'
  | 'queue-songs'
  | { type: 'playlist'; id: string }
  | { type: 'author'; id: string }
  | { type: 'external-search'; query: string };

/** What the up and down keys do on the song page. */
export type ArrowKeysUpDown = 'SwitchSongs' | 'ScrollSong';

/** The song shown on the song page. */
export type SelectedSong = SongRecord | ExternalSong;

/** The actions of the pending unsaved-changes question. */
export interface UnsavedChangesModalHandlers {
  onSave: () => void | Promise<void>;
  onDiscard: () => void;
  onCancel: () => void;
}

/** An available application update. */
export interface UpdateInfo {
  version: string;
  date: string;
  body: string;
}

const DIALOG_FLAGS = [
  'playlistModalOpen',
  'playlistFilterModalOpen',
  'exportDatabaseModalOpen',
  'sessionSharingModalOpen',
  'songEditModalOpen',
  'unsavedChangesModalOpen',
  'settingsModalOpen',
  'userModalOpen',
  'updateModalOpen',
  'searchModalOpen',
] as const;

type DialogFlag = (typeof DIALOG_FLAGS)[number];

/** Dialogs that opening the search dialog closes. */
const CLOSED_BY_SEARCH: readonly DialogFlag[] = [
  'playlistModalOpen',
  'exportDatabaseModalOpen',
  'sessionSharingModalOpen',
  'songEditModalOpen',
  'settingsModalOpen',
  'updateModalOpen',
];

export interface AppStoreFields extends Record<DialogFlag, boolean> {
  selectedView: SelectedView;
  selectedSong: SelectedSong | null;
  selectedSongId: string | null;
  dropdownOpened: boolean;
  filterNonPlayed: boolean;
  playlistFilter: string[];
  detailFontSize: number;
  detailHideChords: boolean;
  headerMenuOpen: boolean;
  headerOverflowDetected: boolean;
  sidebarOpen: boolean;
  arrowKeysUpDown: ArrowKeysUpDown;
  unsavedChangesModalHandlers: UnsavedChangesModalHandlers | null;
  hasUnsavedChanges: boolean;
  userExplicitlySignedOut: boolean;
  networkOnline: boolean | null;
  songsLoading: boolean;
  authLoading: boolean;
  globalLoading: boolean;
  initialSongLoading: boolean;
  bottomBarOpen: boolean;
  headerHidden: boolean;
  headerHiddenSidebarCached: boolean;
  searchQuery: string;
  searchSelectedIndex: number | null;
  updateInfo: UpdateInfo | null;
  updateProgress: number;
  updateStatus: string;
}

type DialogSetters = {
  [Flag in DialogFlag as `set${Capitalize<Flag>}`]: (open: boolean) => void;
};

export interface AppStoreActions extends DialogSetters {
  setSelectedView(view: SelectedView): void;
  /** Also sets `selectedSongId` to the song's `id`, or clears it. */
  setSelectedSong(song: SelectedSong | null): void;
  setDropdownOpened(opened: boolean): void;
  toggleFilterNonPlayed(): void;
  setPlaylistFilter(playlistIds: string[]): void;
  setDetailFontSize(size: number): void;
  setDetailHideChords(hide: boolean): void;
  setHeaderMenuOpen(open: boolean): void;
  setHeaderOverflowDetected(detected: boolean): void;
  /** Closing the sidebar also closes the view menu. */
  setSidebarOpen(open: boolean): void;
  /** Flips `sidebarOpen`; closing it also closes the view menu. */
  toggleSidebar(): void;
  setArrowKeysUpDown(value: ArrowKeysUpDown): void;
  setUnsavedChangesModalHandlers(handlers: UnsavedChangesModalHandlers | null): void;
  setHasUnsavedChanges(value: boolean): void;
  setUserExplicitlySignedOut(value: boolean): void;
  setNetworkOnline(online: boolean | null): void;
  /** Also sets `globalLoading` to whether songs or auth are loading. */
  setSongsLoading(loading: boolean): void;
  /** Also sets `globalLoading` to whether songs or auth are loading. */
  setAuthLoading(loading: boolean): void;
  setGlobalLoading(loading: boolean): void;
  setInitialSongLoading(loading: boolean): void;
  setBottomBarOpen(open: boolean): void;
  toggleBottomBar(): void;
  /**
   * Hides the header, remembering the given sidebar state and closing the sidebar; or shows it
   * again, restoring the remembered sidebar state.
   */
  toggleHeaderHidden(currentSidebarOpen: boolean): void;
  setHeaderHidden(hidden: boolean): void;
  setSearchQuery(query: string): void;
  setSearchSelectedIndex(index: number | null): void;
  setUpdateInfo(info: UpdateInfo | null): void;
  setUpdateProgress(progress: number): void;
  setUpdateStatus(status: string): void;
  /** The view operations: close the view menu at once, switch the view on the next turn. */
  openAllSongs(): void;
  openQueueSongs(): void;
  openExternalSearch(query: string): void;
  openPlaylist(id: string): void;
  /** Also opens the sidebar. */
  openAuthor(id: string): void;
  isAllSongsOpened(): boolean;
  isQueueSongsOpened(): boolean;
  isPlaylistOpened(): boolean;
  isAuthorOpened(): boolean;
  isExternalSearchOpened(): boolean;
  /** The playlist view object, or null when another view is open. */
  playlistView(): { type: 'playlist'; id: string } | null;
  /** The author view object, or null when another view is open. */
  authorView(): { type: 'author'; id: string } | null;
}

export type AppStoreState = AppStoreFields & AppStoreActions;

/** The fields saved to IndexedDB. */
export const APP_STORE_SAVED_FIELDS = [
  'filterNonPlayed',
  'detailFontSize',
  'detailHideChords',
  'headerMenuOpen',
  'headerOverflowDetected',
  'arrowKeysUpDown',
  'userExplicitlySignedOut',
] as const satisfies readonly (keyof AppStoreFields)[];

export type AppStoreSavedFields = Pick<AppStoreFields, (typeof APP_STORE_SAVED_FIELDS)[number]>;

const dialogDefaults = Object.fromEntries(DIALOG_FLAGS.map((flag) => [flag, false])) as Record<
  DialogFlag,
  boolean
>;

export const APP_STORE_DEFAULTS: AppStoreFields = {
  selectedView: 'all-songs',
  selectedSong: null,
  selectedSongId: null,
  dropdownOpened: false,
  filterNonPlayed: false,
  playlistFilter: [],
  detailFontSize: 1,
  detailHideChords: false,
  headerMenuOpen: false,
  headerOverflowDetected: false,
  sidebarOpen: true,
  arrowKeysUpDown: 'SwitchSongs',
  unsavedChangesModalHandlers: null,
  hasUnsavedChanges: false,
  userExplicitlySignedOut: false,
  networkOnline: null,
  songsLoading: false,
  authLoading: false,
  globalLoading: false,
  initialSongLoading: true,
  bottomBarOpen: false,
  headerHidden: false,
  headerHiddenSidebarCached: false,
  searchQuery: '',
  searchSelectedIndex: null,
  updateInfo: null,
  updateProgress: 0,
  updateStatus: '',
  ...dialogDefaults,
};

const OLD_ARROW_KEYS_KEY = 'ArrowKeysUpDown';

function capitalize<Text extends string>(text: Text): Capitalize<Text> {
  return (text.charAt(0).toUpperCase() + text.slice(1)) as Capitalize<Text>;
}

function isArrowKeysUpDown(value: unknown): value is ArrowKeysUpDown {
  return value === 'SwitchSongs' || value === 'ScrollSong';
}

/** Moves the older local-storage choice of the up and down keys into the store. */
function migrateArrowKeysFromLocalStorage(store: AppStoreState): void {
  const storage = globalThis.localStorage;
  if (!storage) return;
  const oldValue = storage.getItem(OLD_ARROW_KEYS_KEY);
  if (oldValue === null) return;
  if (isArrowKeysUpDown(oldValue)) store.setArrowKeysUpDown(oldValue);
  storage.removeItem(OLD_ARROW_KEYS_KEY);
}

/** Creates an app store; the interface uses the one `useAppStore`. */
export function createAppStore() {
  return create<AppStoreState>()(
    persist(
      (set, get) => {
        const setField =
          <Key extends keyof AppStoreFields>(key: Key) =>
          (value: AppStoreFields[Key]) =>
            set({ [key]: value } as Pick<AppStoreFields, Key>);

        const dialogSetters = Object.fromEntries(
          DIALOG_FLAGS.map((flag) => [`set${capitalize(flag)}`, setField(flag)]),
        ) as DialogSetters;

        const switchViewSoon = (view: SelectedView, extra: Partial<AppStoreFields> = {}) => {
          set({ dropdownOpened: false });
          setTimeout(() => set({ selectedView: view, ...extra }), 0);
        };

        return {
          ...APP_STORE_DEFAULTS,
          ...dialogSetters,
          setSelectedView: setField('selectedView'),
          setSelectedSong: (song) => set({ selectedSong: song, selectedSongId: song ? song.id : null }),
          setDropdownOpened: setField('dropdownOpened'),
          toggleFilterNonPlayed: () => set((state) => ({ filterNonPlayed: !state.filterNonPlayed })),
          setPlaylistFilter: setField('playlistFilter'),
          setDetailFontSize: setField('detailFontSize'),
          setDetailHideChords: setField('detailHideChords'),
          setHeaderMenuOpen: setField('headerMenuOpen'),
          setHeaderOverflowDetected: setField('headerOverflowDetected'),
          setSidebarOpen: (open) => set(open ? { sidebarOpen: true } : { sidebarOpen: false, dropdownOpened: false }),
          toggleSidebar: () =>
            set((state) =>
              state.sidebarOpen ? { sidebarOpen: false, dropdownOpened: false } : { sidebarOpen: true },
            ),
          setArrowKeysUpDown: setField('arrowKeysUpDown'),
          setUnsavedChangesModalHandlers: setField('unsavedChangesModalHandlers'),
          setHasUnsavedChanges: setField('hasUnsavedChanges'),
          setUserExplicitlySignedOut: setField('userExplicitlySignedOut'),
          setNetworkOnline: setField('networkOnline'),
          setSongsLoading: (loading) =>
            set((state) => ({ songsLoading: loading, globalLoading: loading || state.authLoading })),
          setAuthLoading: (loading) =>
            set((state) => ({ authLoading: loading, globalLoading: loading || state.songsLoading })),
          setGlobalLoading: setField('globalLoading'),
          setInitialSongLoading: setField('initialSongLoading'),
          setBottomBarOpen: setField('bottomBarOpen'),
          toggleBottomBar: () => set((state) => ({ bottomBarOpen: !state.bottomBarOpen })),
          toggleHeaderHidden: (currentSidebarOpen) =>
            set((state) =>
              state.headerHidden
                ? { headerHidden: false, sidebarOpen: state.headerHiddenSidebarCached, headerHiddenSidebarCached: false }
                : { headerHidden: true, headerHiddenSidebarCached: currentSidebarOpen, sidebarOpen: false },
            ),
          setHeaderHidden: setField('headerHidden'),
          setSearchQuery: setField('searchQuery'),
          setSearchSelectedIndex: setField('searchSelectedIndex'),
          setSearchModalOpen: (open) =>
            set(
              open
                ? { searchModalOpen: true, ...Object.fromEntries(CLOSED_BY_SEARCH.map((flag) => [flag, false])) }
                : { searchModalOpen: false },
            ),
          setUpdateInfo: setField('updateInfo'),
          setUpdateProgress: setField('updateProgress'),
          setUpdateStatus: setField('updateStatus'),
          openAllSongs: () => switchViewSoon('all-songs'),
          openQueueSongs: () => switchViewSoon('queue-songs'),
          openExternalSearch: (query) => switchViewSoon({ type: 'external-search', query }),
          openPlaylist: (id) => switchViewSoon({ type: 'playlist', id }),
          openAuthor: (id) => switchViewSoon({ type: 'author', id }, { sidebarOpen: true }),
          isAllSongsOpened: () => get().selectedView === 'all-songs',
          isQueueSongsOpened: () => get().selectedView === 'queue-songs',
          isPlaylistOpened: () => get().playlistView() !== null,
          isAuthorOpened: () => get().authorView() !== null,
          isExternalSearchOpened: () => {
            const view = get().selectedView;
            return typeof view === 'object' && view.type === 'external-search';
          },
          playlistView: () => {
            const view = get().selectedView;
            return typeof view === 'object' && view.type === 'playlist' ? view : null;
          },
          authorView: () => {
            const view = get().selectedView;
            return typeof view === 'object' && view.type === 'author' ? view : null;
          },
        };
      },
      {
        name: APP_STORE_NAME,
        version: 0,
        storage: createJSONStorage(persistedStorage),
        partialize: (state): AppStoreSavedFields => pick(state, APP_STORE_SAVED_FIELDS),
        merge: (saved, current) => mergeSavedFields(current, saved, APP_STORE_SAVED_FIELDS),
        onRehydrateStorage: () => (state) => {
          if (state) migrateArrowKeysFromLocalStorage(state);
        },
      },
    ),
  );
}

/** The interface's app store. */
export const useAppStore = createAppStore();
