import { Text } from '@mantine/core';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDisplaySongs, useLibrary, useSignedInUserId, useStripeColors } from '../../data/lists/hooks';
import type { SongRecord } from '../../data/model/types';
import { useQueue } from '../../data/queue/queueQueries';
import { queueKeyOf } from '../../data/queue/queueService';
import { useAppStore } from '../../data/stores/appStore';
import { useQueueReorder } from '../queue/useQueueReorder';
import { DraggableSongList } from './DraggableSongList';
import { EmptyList } from './EmptyList';
import type { RowContext } from './LibrarySongRow';
import { SIDEBAR_SCROLL_ATTRIBUTE } from './scrollToSongInSidebar';
import classes from './Sidebar.module.css';
import { useOpenSongRow } from './useOpenSongRow';
import { VirtualSongList } from './VirtualSongList';

/** After this long the placeholder gives way to the (empty) list even while still loading. */
export const LOADING_PLACEHOLDER_MS = 5000;

/** True while `loading` has lasted less than the placeholder time. */
function useLoadingPlaceholder(loading: boolean): boolean {
  const [timedOut, setTimedOut] = useState(false);
  useEffect(() => {
    if (!loading) {
      setTimedOut(false);
      return;
    }
    const timer = window.setTimeout(() => setTimedOut(true), LOADING_PLACEHOLDER_MS);
    return () => window.clearTimeout(timer);
  }, [loading]);
  return loading && !timedOut;
}

/**
 * The scrolling list area of the sidebar: the loading placeholder, the empty state, or the list
 * of the current view (draggable in the queue view, virtualised elsewhere).
 */
export function SongListArea() {
  const { t } = useTranslation();
  const userId = useSignedInUserId();
  const { songs, isQueueOpen, isLoading } = useDisplaySongs();
  const libraryUpdatedAt = useLibrary().updatedAt;
  const queue = useQueue(userId).data;
  const view = useAppStore((state) => state.selectedView);
  const selectedSongId = useAppStore((state) => state.selectedSongId);
  const stripeColorsOf = useStripeColors();
  const openSong = useOpenSongRow();
  const reorderQueue = useQueueReorder(userId);
  const [scrollElement, setScrollElement] = useState<HTMLDivElement | null>(null);
  const showPlaceholder = useLoadingPlaceholder(isLoading && queue.length === 0 && songs.length === 0);

  const context = useMemo<RowContext>(
    () => ({ userId, stripeColorsOf, selectedSongId, openSong }),
    [userId, stripeColorsOf, selectedSongId, openSong],
  );
  const queueKey = useMemo(() => (song: SongRecord) => queueKeyOf(song, userId ?? ''), [userId]);

  let content;
  if (showPlaceholder) {
    content = (
      <Text className={classes.loading} ta="center" size="sm" c="dimmed" p="sm" data-loading-songs>
        {t('errors.loadingSongs')}
      </Text>
    );
  } else if (songs.length === 0) {
    content = <EmptyList view={view} />;
  } else if (isQueueOpen) {
    content = <DraggableSongList songs={songs} keyOf={queueKey} context={context} onReorder={reorderQueue} />;
  } else {
    content = <VirtualSongList songs={songs} context={context} scrollElement={scrollElement} />;
  }

  return (
    <div
      ref={setScrollElement}
      className={classes.listArea}
      {...{ [SIDEBAR_SCROLL_ATTRIBUTE]: '' }}
      // When the library list drawn here reached the interface: lets timings start there.
      data-library-updated-at={libraryUpdatedAt || undefined}
    >
      {content}
    </div>
  );
}
