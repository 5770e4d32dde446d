import { useQueryClient } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { useLibrary, useSignedInUserId } from '../../data/lists/hooks';
import type { QueueEntry, SongRecord } from '../../data/model/types';
import { queueKeyOf } from '../../data/queue/queueService';
import { queryKeys } from '../../data/queryKeys';
import { useAppStore } from '../../data/stores/appStore';
import { useScreenClasses } from '../frame/screenClasses';
import { show } from '../notices/noticeStore';
import { useNavigation } from '../routes/navigation';
import { Button } from '../ui/Button';
import { nextQueuedSong } from './nextQueuedSong';
import { useAddToQueue, useCompleteFromQueue, useIsInQueue, useNextOrderForAdd, useRemoveFromQueue } from './queueMutations';
import classes from './QueueControl.module.css';

const WHOLE_SIZE = { width: 166, height: 34 };
const HALF_SIZE = { width: 79, height: 34, paddingInline: 4 };

export interface QueueControlProps {
  /** The song shown on the song page (a library song; external songs have no queue control). */
  song: SongRecord;
}

/**
 * The queue control of the song page's toolbar: "Add to Queue" for a song that is not queued,
 * "Complete" and "Cancel" for one that is. In the queue view, completing or cancelling first
 * opens the next queued song. Notices show at once; they do not wait for the write.
 */
export function QueueControl({ song }: QueueControlProps) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const { isMobile } = useScreenClasses();
  const { navigateToSong } = useNavigation();
  const userId = useSignedInUserId();
  const { songs } = useLibrary();
  const queueKey = userId ? queueKeyOf(song, userId) : song.songId;
  const inQueue = useIsInQueue(userId, queueKey);
  // Keeps the cached next order that Add uses fresh: read again when older than 5 minutes.
  useNextOrderForAdd(userId);
  const add = useAddToQueue(userId);
  const remove = useRemoveFromQueue(userId);
  const complete = useCompleteFromQueue(userId);

  const openNextQueuedSong = (queue: readonly QueueEntry[]) => {
    const store = useAppStore.getState();
    if (!userId || !store.isQueueSongsOpened()) return;
    const next = nextQueuedSong(queue, queueKey, songs, userId);
    if (!next) return;
    store.setSelectedSong(next.song);
    navigateToSong(next.queueKey);
  };

  const onAdd = () => {
    add.mutate(queueKey);
    show({ title: t('song.queue.add'), message: t('notification.songAddedToQueue'), color: 'green' });
  };

  const onDone = () => {
    const queue = client.getQueryData<QueueEntry[]>(queryKeys.queue) ?? [];
    openNextQueuedSong(queue);
    complete.mutate({ entry: queue.find((entry) => entry.songId === queueKey), queueKey });
    show({ title: t('song.queue.done'), message: t('notification.songPlayedFromQueue'), color: 'green' });
  };

  const onCancel = () => {
    openNextQueuedSong(client.getQueryData<QueueEntry[]>(queryKeys.queue) ?? []);
    remove.mutate(queueKey);
    show({ title: t('song.queue.cancel'), message: t('notification.songRemovedFromQueue'), color: 'green' });
  };

  return (
    <div className={classes.strip} data-queue-control>
      {!isMobile && <span className={classes.label}>{t('song.queue.title')}</span>}
      {inQueue ? (
        <>
          <Button size="sm" color="violet" className={classes.button} style={HALF_SIZE} onClick={onDone}>
            {t('song.queue.done')}
          </Button>
          <Button size="sm" color="gray" className={classes.button} style={HALF_SIZE} onClick={onCancel}>
            {t('song.queue.cancel')}
          </Button>
        </>
      ) : (
        <Button size="sm" color="orange" className={classes.button} style={WHOLE_SIZE} onClick={onAdd}>
          {t('song.queue.add')}
        </Button>
      )}
    </div>
  );
}
