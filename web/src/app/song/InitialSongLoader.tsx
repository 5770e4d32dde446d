import { useEffect } from 'react';
import { useLocation } from 'react-router';
import { useSignedInUserId } from '../../data/lists/hooks';
import { isOwnSong } from '../../data/lists/ownership';
import type { SongRecord } from '../../data/model/types';
import { useSongs } from '../../data/songs/songQueries';
import { useAppStore } from '../../data/stores/appStore';
import { scrollToSongInSidebar } from '../sidebar/scrollToSongInSidebar';

const SONG_PATH = /^\/song\/([^/]+)\/?$/;

/** The id in a song page's path, or null for other paths. */
export function songIdFromPath(pathname: string): string | null {
  const match = SONG_PATH.exec(pathname);
  if (!match) return null;
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return match[1];
  }
}

/**
 * The library song a song page's id names: with a colon, the song of that document id;
 * without, the signed-in user's own song of that song id.
 */
export function findLibrarySong(songs: readonly SongRecord[], routeId: string, userId: string | null): SongRecord | undefined {
  if (routeId.includes(':')) return songs.find((song) => song.id === routeId);
  return songs.find((song) => song.songId === routeId && isOwnSong(song, userId));
}

/**
 * Selects the song named in the start address once the library list has loaded, brings its
 * row into view, and ends the song page's initial loading (also when no song is to be found).
 */
export function InitialSongLoader() {
  const { pathname } = useLocation();
  const userId = useSignedInUserId();
  const { data: songs } = useSongs(userId);
  const loading = useAppStore((state) => state.initialSongLoading);
  const selected = useAppStore((state) => state.selectedSong !== null);

  useEffect(() => {
    if (!loading) return;
    const store = useAppStore.getState();
    const routeId = songIdFromPath(pathname);
    if (routeId === null || selected) {
      store.setInitialSongLoading(false);
      return;
    }
    if (!songs) return;
    const song = findLibrarySong(songs, routeId, userId);
    if (song) {
      store.setSelectedSong(song);
      scrollToSongInSidebar(song.id);
    }
    store.setInitialSongLoading(false);
  }, [loading, pathname, selected, songs, userId]);

  return null;
}
