import { useEffect, useRef } from 'react';
import { useSongs } from '../../data/songs/songQueries';
import { useAppStore } from '../../data/stores/appStore';

/**
 * Mirrors the library query into `songsLoading` (true while it loads or refetches) until its
 * first successful load; from then on the flag is left alone.
 */
export function useSongsLoadingFlag(userId: string | null | undefined): void {
  const songs = useSongs(userId);
  const setSongsLoading = useAppStore((state) => state.setSongsLoading);
  const loadedOnce = useRef(false);
  const loading = songs.isLoading || songs.isFetching;

  useEffect(() => {
    if (loadedOnce.current) return;
    setSongsLoading(loading);
    if (songs.isSuccess && !loading) loadedOnce.current = true;
  }, [loading, songs.isSuccess, setSongsLoading]);
}
