// @vitest-environment node
/**
 * The subscription lifecycle against the real zorvane-server, with fake timers: the server holds
 * exactly one listener per subscription key, before and after the renewal, and only the
 * variables listener on a session page.
 */
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { newEmail, useTestServer } from '../../cloud/testing/testCloud';
import type { Cloud } from '../../cloud';
import { createQueryClient } from '../queryClient';
import { RealtimeService } from './realtimeService';
import { SubscriptionLifecycle } from './subscriptionLifecycle';

const test = useTestServer();
let cloud: Cloud;
let lifecycle: SubscriptionLifecycle;
let realtime: RealtimeService;

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  cloud = test.open();
  const client = createQueryClient();
  realtime = new RealtimeService(client, () => cloud.store);
  lifecycle = new SubscriptionLifecycle(realtime, client);
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});

afterEach(async () => {
  await lifecycle.end();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** The number of listeners the server holds open. */
async function serverListeners(): Promise<number> {
  const metrics = await (await fetch(`${test.server.address}/metrics`)).text();
  return Number(/^zorvane_listeners_open (\d+)$/m.exec(metrics)?.[1]);
}

/** Moves fake time on in small steps while real I/O completes, until the check passes. */
async function eventually(check: () => Promise<void> | void, attempts = 200): Promise<void> {
  for (let attempt = 1; ; attempt++) {
    try {
      await check();
      return;
    } catch (error) {
      if (attempt >= attempts) throw error;
      await vi.advanceTimersByTimeAsync(20);
      await new Promise((resolve) => setImmediate(resolve));
    }
  }
}

describe('subscription lifecycle with zorvane-server', () => {
  it('holds one listener per key through the renewal, and only the variables on a session page', async () => {
    const { uid } = await cloud.auth.signUp(newEmail(), 'secret1');
    await cloud.store.setDocument('playlists/p1', { userId: uid, title: 'Set list', shareUserIds: [] });
    const keys = () => [...realtime.getSubscriptions(), ...realtime.playlistsSubscriptionService.getSubscriptions()].sort();
    const everything = ['playlistSongs-p1', 'playlists', 'queue', 'session', 'songs', 'user', 'variables'];

    void lifecycle.start(uid, '/');
    await vi.advanceTimersByTimeAsync(999);
    expect(await serverListeners()).toBe(0);
    await eventually(async () => {
      expect(keys()).toEqual(everything);
      expect(await serverListeners()).toBe(7);
    });
    await vi.advanceTimersByTimeAsync(5000);
    await eventually(async () => {
      expect(keys()).toEqual(everything);
      expect(await serverListeners()).toBe(7);
    });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(await serverListeners()).toBe(7);

    void lifecycle.start(uid, '/session/abc');
    await eventually(async () => {
      expect(keys()).toEqual(['variables']);
      expect(await serverListeners()).toBe(1);
    });

    await cloud.auth.signOut();
    void lifecycle.start(null, '/');
    await eventually(async () => {
      expect(keys()).toEqual([]);
      expect(await serverListeners()).toBe(0);
    });
  });
});
