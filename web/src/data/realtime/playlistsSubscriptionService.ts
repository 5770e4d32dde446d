/**
 * One entry listener per visible playlist, kept in step with the playlists the user sees: new
 * playlists get a listener (100 ms apart), vanished ones lose it together with their cached
 * entries.
 */
import type { QueryClient } from '@tanstack/react-query';
import type { CloudStore } from '../../cloud/store/cloudStore';
import { COLLECTIONS } from '../model/collections';
import { readPlaylistEntry, toPlaylistSongs } from '../model/records';
import type { PlaylistRecord } from '../model/types';
import { fetchPlaylists, playlistEntriesFilter } from '../playlists/playlistSongsService';
import { queryKeys } from '../queryKeys';
import { SubscriptionMap } from './subscriptionMap';

export const PLAYLIST_SONGS_PREFIX = 'playlistSongs-';
/** Pause before each new playlist listener. */
export const PLAYLIST_SUBSCRIBE_PAUSE_MS = 100;

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export class PlaylistsSubscriptionService {
  private readonly subscriptions: SubscriptionMap;

  constructor(
    private readonly queryClient: QueryClient,
    private readonly store: () => CloudStore,
  ) {
    this.subscriptions = new SubscriptionMap(store);
  }

  /**
   * Brings the entry listeners in step with the given playlists, or, when none are given, with
   * the playlists read afresh.
   */
  async syncPlaylistSubscriptions(userId: string, playlists?: PlaylistRecord[]): Promise<void> {
    let list: unknown = playlists;
    if (list === undefined) {
      try {
        list = await this.queryClient.fetchQuery({
          queryKey: queryKeys.playlistList,
          queryFn: () => fetchPlaylists(userId),
          staleTime: 0,
        });
      } catch (error) {
        console.error('Failed to fetch playlists data for sync:', error);
        return;
      }
    }
    if (!Array.isArray(list)) {
      console.warn('No valid playlists data available for sync');
      return;
    }
    await this.managePlaylistSubscriptions(userId, list as PlaylistRecord[]);
  }

  async managePlaylistSubscriptions(userId: string, playlists: PlaylistRecord[]): Promise<void> {
    const subscribed = new Set(
      this.subscriptions
        .keys()
        .filter((key) => key.startsWith(PLAYLIST_SONGS_PREFIX))
        .map((key) => key.substring(PLAYLIST_SONGS_PREFIX.length)),
    );
    const wanted = new Set(playlists.map((playlist) => playlist.id));
    for (const playlistId of wanted) {
      if (subscribed.has(playlistId)) continue;
      await pause(PLAYLIST_SUBSCRIBE_PAUSE_MS);
      await this.subscribeToIndividualPlaylistSongs(playlistId, userId);
    }
    for (const playlistId of subscribed) {
      if (!wanted.has(playlistId)) await this.unsubscribeFromIndividualPlaylistSongs(playlistId);
    }
  }

  async subscribeToIndividualPlaylistSongs(playlistId: string, userId: string): Promise<void> {
    const created = this.subscriptions.take(
      PLAYLIST_SONGS_PREFIX + playlistId,
      `Error subscribing to playlist songs for ${playlistId}:`,
      () =>
        this.store().addCollectionListener(COLLECTIONS.playlistsSongs, playlistEntriesFilter(playlistId, userId), {
          next: ({ docs }) => {
            console.log(`Playlist songs event received: ${playlistId}`);
            const entries = docs.map((doc) => readPlaylistEntry(doc.id, doc.data ?? {}));
            this.queryClient.setQueryData(queryKeys.playlistSongs(playlistId), toPlaylistSongs(entries));
          },
        }),
    );
    if (created) console.log(`Subscribed to playlist songs: ${playlistId}`);
  }

  /** Removes a playlist's entry listener and its cached entries. */
  async unsubscribeFromIndividualPlaylistSongs(playlistId: string): Promise<void> {
    const removed = this.subscriptions.remove(
      PLAYLIST_SONGS_PREFIX + playlistId,
      `Error unsubscribing from playlist songs ${playlistId}:`,
    );
    if (!removed) return;
    this.queryClient.removeQueries({ queryKey: queryKeys.playlistSongs(playlistId), exact: true });
    console.log(`Unsubscribed from playlist songs: ${playlistId}`);
  }

  async unsubscribeAll(): Promise<void> {
    await this.subscriptions.removeAll();
  }

  getSubscriptionCount(): number {
    return this.subscriptions.size;
  }

  getSubscriptions(): string[] {
    return this.subscriptions.keys();
  }
}
