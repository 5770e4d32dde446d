import { Menu, UnstyledButton } from '@mantine/core';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useShallow } from 'zustand/react/shallow';
import {
  useAuthors,
  useExternalIndexOffered,
  useLibrary,
  usePlaylistMappings,
  useSignedInUserId,
  useTitleCollator,
} from '../../data/lists/hooks';
import { sortNaturally } from '../../data/lists/naturalOrder';
import { useQueue } from '../../data/queue/queueQueries';
import { useAppStore, type SelectedView } from '../../data/stores/appStore';
import { useCreateNewSongWithNavigation } from '../editor/useCreateNewSongWithNavigation';
import { ChevronDownIcon, ShareIcon } from '../ui/icons';
import classes from './Sidebar.module.css';

/** The name of the current view on the menu button. */
function useViewTitle(view: SelectedView): string {
  const { t } = useTranslation();
  const { playlists } = usePlaylistMappings();
  const isAuthorView = typeof view === 'object' && view.type === 'author';
  // The author list groups the whole library; it is needed here only while an author view is open.
  const authors = useAuthors(isAuthorView);
  if (view === 'all-songs') return t('song.allSongs');
  if (view === 'queue-songs') return t('song.queueSongs');
  switch (view.type) {
    case 'playlist':
      return playlists.find((playlist) => playlist.id === view.id)?.title ?? 'Playlist';
    case 'author':
      return authors.find((author) => author.id === view.id)?.name ?? t('author');
    case 'external-search':
      return t('song.addSong');
  }
}

/** The entries of the open menu: add a song, the library and queue, the playlists, the authors. */
function ViewMenuEntries() {
  const { t, i18n } = useTranslation();
  const userId = useSignedInUserId();
  const { songs } = useLibrary();
  const queue = useQueue(userId).data;
  const { playlists, mappings } = usePlaylistMappings();
  const authors = useAuthors();
  const collator = useTitleCollator();
  const externalOffered = useExternalIndexOffered();
  const { createNewSongWithNavigation } = useCreateNewSongWithNavigation();
  const store = useAppStore(
    useShallow((state) => ({
      openAllSongs: state.openAllSongs,
      openQueueSongs: state.openQueueSongs,
      openPlaylist: state.openPlaylist,
      openAuthor: state.openAuthor,
      openExternalSearch: state.openExternalSearch,
      openPlaylistDialog: state.setPlaylistModalOpen,
    })),
  );
  const sortedPlaylists = useMemo(() => sortNaturally(playlists, (playlist) => playlist.title, collator), [playlists, collator]);

  const addSong = () => {
    if (externalOffered) {
      store.openExternalSearch('');
      return;
    }
    // A failed creation has already been shown as a notice.
    createNewSongWithNavigation(i18n.language).catch(() => {});
  };

  return (
    <>
      <Menu.Item onClick={addSong}>{t('song.addSong')}</Menu.Item>
      <Menu.Divider />
      <Menu.Item onClick={store.openAllSongs} rightSection={songs.length}>
        {t('song.allSongs')}
      </Menu.Item>
      <Menu.Item onClick={store.openQueueSongs} rightSection={queue.length}>
        {t('song.queueSongs')}
      </Menu.Item>
      <Menu.Label>{t('song.playlists')}</Menu.Label>
      {sortedPlaylists.map((playlist) => (
        <Menu.Item
          key={playlist.id}
          className={classes.playlistEntry}
          style={{ borderLeftColor: playlist.color ?? 'transparent' }}
          onClick={() => store.openPlaylist(playlist.id)}
          rightSection={(mappings.playlistSongsMapping[playlist.id] ?? []).length}
          data-playlist-id={playlist.id}
        >
          <span className={classes.menuEntry}>
            <span className={classes.menuEntryTitle}>{playlist.title}</span>
            {playlist.userId !== userId && <ShareIcon size={12} />}
          </span>
        </Menu.Item>
      ))}
      <Menu.Item c="primary" onClick={() => store.openPlaylistDialog(true)}>
        {t('song.createPlaylistButton')}
      </Menu.Item>
      <Menu.Label>{t('song.authors')}</Menu.Label>
      {authors.map((author) => (
        <Menu.Item key={author.id} onClick={() => store.openAuthor(author.id)} rightSection={author.songCount}>
          <span className={classes.menuEntryTitle}>{author.name}</span>
        </Menu.Item>
      ))}
    </>
  );
}

/** The drop-down at the top of the sidebar that shows and switches the current view. */
export function ViewMenu() {
  const { view, opened, setOpened } = useAppStore(
    useShallow((state) => ({ view: state.selectedView, opened: state.dropdownOpened, setOpened: state.setDropdownOpened })),
  );
  const title = useViewTitle(view);
  return (
    <Menu opened={opened} onChange={setOpened} width="target" position="bottom-start" offset={0} shadow="md">
      <Menu.Target>
        <UnstyledButton className={classes.menuButton} data-view-menu>
          <span className={classes.menuButtonTitle}>{title}</span>
          <ChevronDownIcon />
        </UnstyledButton>
      </Menu.Target>
      <Menu.Dropdown className={classes.menuDropdown}>{opened && <ViewMenuEntries />}</Menu.Dropdown>
    </Menu>
  );
}
