/**
 * The live subscriptions: one store listener per key, each writing its results into the query
 * cache. Subscribing under a key that is taken does nothing; a key counts as taken from the
 * moment its listener starts to be created.
 */
import type { QueryClient } from '@tanstack/react-query';
import { getCloud, type DocumentSnapshot, type QuerySnapshot } from '../../cloud';
import type { CloudStore } from '../../cloud/store/cloudStore';
import { fieldEquals, ownedOrSharedWith } from '../filters';
import { COLLECTIONS, documentPath } from '../model/collections';
import { isSessionActive, readPlaylist, readQueueEntry, readSession, readSong, readUserRecord } from '../model/records';
import type { SongRecord } from '../model/types';
import { cleanupQueue, nextOrderOf } from '../queue/queueService';
import { queryKeys } from '../queryKeys';
import { useAppStore } from '../stores/appStore';
import { toVariables } from '../variables/variablesService';
import { PlaylistsSubscriptionService } from './playlistsSubscriptionService';
import { SubscriptionMap } from './subscriptionMap';

export const SESSION_BY_NAME_PREFIX = 'sessionByName-';

function sameTime(a: Date | null, b: Date | null): boolean {
  return Object.is(a?.getTime(), b?.getTime());
}

/**
 * After a new library list: when the selected song is in it with a different `updatedAt`,
 * content, title or author, the new version becomes the selected song.
 */
export function refreshSelectedSong(songs: readonly SongRecord[]): void {
  const { selectedSong, setSelectedSong } = useAppStore.getState();
  if (!selectedSong) return;
  const fresh = songs.find((song) => song.id === selectedSong.id);
  if (!fresh) return;
  const selected = selectedSong as Partial<SongRecord>;
  const differs =
    !sameTime(fresh.updatedAt, selected.updatedAt ?? null) ||
    fresh.content !== selected.content ||
    fresh.title !== selected.title ||
    fresh.author !== selected.author;
  if (differs) setSelectedSong(fresh);
}

export class RealtimeService {
  readonly playlistsSubscriptionService: PlaylistsSubscriptionService;
  private readonly subscriptions: SubscriptionMap;

  constructor(
    private readonly queryClient: QueryClient,
    private readonly store: () => CloudStore = () => getCloud().store,
  ) {
    this.subscriptions = new SubscriptionMap(store);
    this.playlistsSubscriptionService = new PlaylistsSubscriptionService(queryClient, store);
  }

  async subscribeToSongs(userId: string): Promise<void> {
    this.subscriptions.take('songs', 'Error subscribing to songs:', () =>
      this.store().addCollectionListener(COLLECTIONS.songs, ownedOrSharedWith(userId), {
        next: ({ docs }) => {
          const songs = docs.map((doc) => readSong(doc.id, doc.data ?? {}));
          this.queryClient.setQueryData(queryKeys.songs, songs);
          void this.queryClient.invalidateQueries({ queryKey: queryKeys.authors });
          refreshSelectedSong(songs);
        },
      }),
    );
  }

  async subscribeToPlaylists(userId: string): Promise<void> {
    this.subscriptions.take('playlists', 'Error subscribing to playlists:', () =>
      this.store().addCollectionListener(COLLECTIONS.playlists, ownedOrSharedWith(userId), {
        next: ({ docs }) => {
          const playlists = docs.map((doc) => readPlaylist(doc.id, doc.data ?? {}));
          this.queryClient.setQueryData(queryKeys.playlistList, playlists);
          void this.playlistsSubscriptionService.syncPlaylistSubscriptions(userId, playlists);
        },
      }),
    );
  }

  async subscribeToQueue(userId: string): Promise<void> {
    this.subscriptions.take('queue', 'Error subscribing to queue:', () =>
      this.store().addCollectionListener(COLLECTIONS.queues, fieldEquals('userId', userId), {
        next: (result) => void this.onQueueResult(userId, result),
      }),
    );
  }

  async subscribeToVariables(): Promise<void> {
    this.subscriptions.take('variables', 'Error subscribing to variables:', () =>
      this.store().addCollectionListener(COLLECTIONS.variables, null, {
        next: ({ docs }) => this.queryClient.setQueryData(queryKeys.variables, toVariables(docs)),
      }),
    );
  }

  async subscribeToSession(userId: string): Promise<void> {
    this.subscriptions.take('session', 'Error subscribing to session:', () =>
      this.store().addDocumentListener(documentPath('sessions', userId), {
        next: (doc: DocumentSnapshot) => {
          const session = doc.data ? readSession(doc.id, doc.data) : null;
          this.queryClient.setQueryData(queryKeys.session, session && isSessionActive(session) ? session : null);
        },
      }),
    );
  }

  async subscribeToUser(userId: string): Promise<void> {
    this.subscriptions.take('user', 'Error subscribing to user:', () =>
      this.store().addDocumentListener(documentPath('users', userId), {
        next: (doc: DocumentSnapshot) =>
          this.queryClient.setQueryData(queryKeys.userData, doc.data ? readUserRecord(doc.id, doc.data) : null),
      }),
    );
  }

  async subscribeToSessionByName(name: string): Promise<void> {
    console.log(`Subscribing to session by name: ${name}`);
    this.subscriptions.take(SESSION_BY_NAME_PREFIX + name, 'Error subscribing to session by name:', () =>
      this.store().addCollectionListener(COLLECTIONS.sessions, fieldEquals('sessionName', name), {
        next: ({ docs }) => {
          for (const doc of docs) {
            if (typeof doc.data?.content === 'string' && doc.data.content !== '') {
              this.queryClient.setQueryData(queryKeys.sessionByName(name), readSession(doc.id, doc.data));
            }
          }
        },
      }),
    );
  }

  /** Removes one listener; a failed removal keeps the key. */
  async unsubscribe(key: string): Promise<void> {
    this.subscriptions.remove(key);
  }

  /** Removes every listener of this service and of the playlist side. */
  async unsubscribeAll(): Promise<void> {
    await Promise.all([this.subscriptions.removeAll(), this.playlistsSubscriptionService.unsubscribeAll()]);
  }

  /** The keys of this service's listeners. */
  getSubscriptions(): string[] {
    return this.subscriptions.keys();
  }

  private async onQueueResult(userId: string, { docs }: QuerySnapshot): Promise<void> {
    const entries = docs.map((doc) => readQueueEntry(doc.id, doc.data ?? {}));
    const nextOrder = nextOrderOf(entries);
    const songs = this.queryClient.getQueryData<SongRecord[]>(queryKeys.songs) ?? [];
    if (songs.length > 0 && entries.length > 0) {
      try {
        await cleanupQueue(userId, entries, songs);
      } catch (error) {
        console.error('Error during queue cleanup:', error);
      }
    }
    this.queryClient.setQueryData(queryKeys.queue, entries);
    this.queryClient.setQueryData(queryKeys.queueNextOrder, nextOrder);
  }
}
