// @vitest-environment node
/**
 * The subscription lifecycle on a store client whose server cannot be reached (listeners are
 * created and report from the device either way), with fake timers.
 */
import { QueryClient } from '@tanstack/react-query';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { StoreIdentity } from '../../cloud/auth/types';
import { CloudStore } from '../../cloud/store/cloudStore';
import { unreachableSocket } from '../../cloud/testing/scriptedSocket';
import { createQueryClient } from '../queryClient';
import { queryKeys } from '../queryKeys';
import { RealtimeService } from './realtimeService';
import { SubscriptionLifecycle } from './subscriptionLifecycle';

const identity: StoreIdentity = { currentUid: () => 'u1', getIdToken: async () => 't', onIdTokenChanged: () => () => {} };

let store: CloudStore;
let client: QueryClient;
let realtime: RealtimeService;
let lifecycle: SubscriptionLifecycle;
let liveListeners: () => number;

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  vi.spyOn(console, 'log').mockImplementation(() => {});
  store = new CloudStore({
    address: 'http://127.0.0.1:9',
    identity,
    databaseName: 'lifecycle-test',
    createSocket: unreachableSocket,
    fetch: () => Promise.reject(new TypeError('fetch failed')),
  });
  const added = [vi.spyOn(store, 'addCollectionListener'), vi.spyOn(store, 'addDocumentListener')];
  const removed = vi.spyOn(store, 'removeListener');
  liveListeners = () => added.reduce((sum, spy) => sum + spy.mock.calls.length, 0) - removed.mock.calls.length;
  client = createQueryClient();
  realtime = new RealtimeService(client, () => store);
  lifecycle = new SubscriptionLifecycle(realtime, client);
});

afterEach(async () => {
  await lifecycle.end();
  vi.useRealTimers();
  vi.restoreAllMocks();
  await store.terminate();
  client.clear();
});

const allKeys = () => [...realtime.getSubscriptions(), ...realtime.playlistsSubscriptionService.getSubscriptions()];

describe('subscription lifecycle', () => {
  it('subscribes a signed-in user 1 s after the change and renews once, 5 s later, one listener per key', async () => {
    const setUp = lifecycle.start('u1', '/');
    await vi.advanceTimersByTimeAsync(999);
    expect(allKeys()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await setUp;
    expect(realtime.getSubscriptions()).toEqual(['user', 'songs', 'playlists', 'queue', 'session', 'variables']);
    expect(console.log).toHaveBeenCalledWith('Subscribing to real-time updates for u1');

    await vi.advanceTimersByTimeAsync(5000);
    expect(realtime.getSubscriptions()).toEqual([]);
    await eventually(() => expect(realtime.getSubscriptions()).toHaveLength(6));
    expect(liveListeners()).toBe(6);

    // No third round.
    await vi.advanceTimersByTimeAsync(10_000);
    expect(liveListeners()).toBe(6);
  });

  it('listens only to the variables on a session page, signed in or not', async () => {
    await advanceThrough(lifecycle.start('u1', '/session/abc'));
    expect(allKeys()).toEqual(['variables']);
    await advanceThrough(lifecycle.start(null, '/session/abc'));
    expect(allKeys()).toEqual(['variables']);
    expect(liveListeners()).toBe(1);
    await advanceThrough(lifecycle.start(null, '/'));
    expect(allKeys()).toEqual([]);
    expect(liveListeners()).toBe(0);
  });

  it('ends a set-up that has not run yet when the user changes', async () => {
    void lifecycle.start('u1', '/');
    await vi.advanceTimersByTimeAsync(500);
    await advanceThrough(lifecycle.start(null, '/session/x'));
    await vi.advanceTimersByTimeAsync(10_000);
    expect(allKeys()).toEqual(['variables']);
    expect(liveListeners()).toBe(1);
  });
});

describe('RealtimeService', () => {
  it('keeps one listener per key', async () => {
    await realtime.subscribeToSongs('u1');
    await realtime.subscribeToSongs('u1');
    await realtime.subscribeToSessionByName('abc');
    await realtime.subscribeToSessionByName('abc');
    expect(liveListeners()).toBe(2);
    await realtime.unsubscribe('sessionByName-abc');
    expect(realtime.getSubscriptions()).toEqual(['songs']);
  });

  it('follows the visible playlists with one entry listener each and drops a vanished one with its cache', async () => {
    await realtime.subscribeToPlaylists('u1');
    void store.setDocument('playlists/p1', { userId: 'u1', title: 'One' });
    void store.setDocument('playlists/p2', { userId: 'u1', title: 'Two' });
    const entries = realtime.playlistsSubscriptionService;
    await eventually(() => expect(entries.getSubscriptions().sort()).toEqual(['playlistSongs-p1', 'playlistSongs-p2']));

    void store.setDocument('playlistsSongs/e1', { userId: 'u1', playlistId: 'p2', songId: 's1', order: 1000 });
    await eventually(() =>
      expect(client.getQueryData(queryKeys.playlistSongs('p2'))).toEqual({ songIds: ['s1'], orders: { s1: 1000 }, userId: 'u1' }),
    );

    void store.deleteDocument('playlists/p2');
    await eventually(() => expect(entries.getSubscriptions()).toEqual(['playlistSongs-p1']));
    expect(client.getQueryData(queryKeys.playlistSongs('p2'))).toBeUndefined();
    expect(entries.getSubscriptionCount()).toBe(1);
  });
});

async function advanceThrough(setUp: Promise<void>): Promise<void> {
  await vi.advanceTimersByTimeAsync(1000);
  await setUp;
}

/** Retries an assertion while fake time moves on in 50 ms steps and real I/O completes. */
async function eventually(assertion: () => void, attempts = 100): Promise<void> {
  for (let attempt = 1; ; attempt++) {
    try {
      assertion();
      return;
    } catch (error) {
      if (attempt >= attempts) throw error;
      await vi.advanceTimersByTimeAsync(50);
      await new Promise((resolve) => setImmediate(resolve));
    }
  }
}
