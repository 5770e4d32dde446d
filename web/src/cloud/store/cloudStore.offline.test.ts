// @vitest-environment node
/**
 * The store client while the server cannot be reached: writes show at once, reads see them, and
 * they survive a restart in the queue.
 */
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { StoreIdentity } from '../auth/types';
import { unreachableSocket } from '../testing/scriptedSocket';
import { CloudStore } from './cloudStore';
import type { DocumentSnapshot, QuerySnapshot } from './types';

const signedIn: StoreIdentity = {
  currentUid: () => 'u1',
  getIdToken: async () => 'token',
  onIdTokenChanged: () => () => {},
};

const open: CloudStore[] = [];

function offlineStore(databaseName = 'offline-test'): CloudStore {
  const store = new CloudStore({
    address: 'http://127.0.0.1:9',
    identity: signedIn,
    databaseName,
    createSocket: unreachableSocket,
    fetch: () => Promise.reject(new TypeError('fetch failed')),
  });
  open.push(store);
  return store;
}

function collect<Result>() {
  const results: Result[] = [];
  const next = (result: Result) => results.push(result);
  const nth = async (count: number) => {
    await expect.poll(() => results.length).toBeGreaterThanOrEqual(count);
    return results[count - 1];
  };
  return { results, next, nth };
}

const songs = { type: 'where', fieldPath: 'userId', opStr: '==', value: 'u1' } as const;

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
});

afterEach(async () => {
  await Promise.all(open.splice(0).map((store) => store.terminate()));
});

describe('CloudStore without a server', () => {
  it('reports an empty cache once the server is known to be unreachable', async () => {
    const store = offlineStore();
    const listener = collect<QuerySnapshot>();
    store.addCollectionListener('userSongs', songs, listener);
    expect(await listener.nth(1)).toEqual({ docs: [], metadata: { hasPendingWrites: false, fromCache: true } });
  });

  it('shows a write to listeners and reads at once, with pending metadata', async () => {
    const store = offlineStore();
    const listener = collect<QuerySnapshot>();
    store.addCollectionListener('userSongs', songs, listener);
    await listener.nth(1);

    void store.setDocument('userSongs/u1:a', { userId: 'u1', title: 'A', when: new Date('2026-01-01T00:00:00Z') });
    const shown = await listener.nth(2);
    expect(shown.metadata).toEqual({ hasPendingWrites: true, fromCache: true });
    expect(shown.docs).toEqual([
      {
        id: 'u1:a',
        path: 'userSongs/u1:a',
        data: { userId: 'u1', title: 'A', when: '2026-01-01T00:00:00.000Z' },
        metadata: { hasPendingWrites: true, fromCache: true },
      },
    ]);

    void store.updateDocument('userSongs/u1:a', { title: 'A2' });
    expect((await listener.nth(3)).docs[0].data).toMatchObject({ title: 'A2' });
    expect((await store.getDocument('userSongs/u1:a')).data).toMatchObject({ title: 'A2' });
    expect((await store.getCollection('userSongs', songs)).map((doc) => doc.id)).toEqual(['u1:a']);

    void store.deleteDocument('userSongs/u1:a');
    expect((await listener.nth(4)).docs).toEqual([]);
    expect((await store.getDocument('userSongs/u1:a')).data).toBeNull();
  });

  it('applies a batch as one change and leaves an update of an unknown document out', async () => {
    const store = offlineStore();
    const listener = collect<QuerySnapshot>();
    store.addCollectionListener('userSongs', songs, listener);
    await listener.nth(1);
    void store.writeBatch([
      { type: 'set', path: 'userSongs/u1:a', data: { userId: 'u1' } },
      { type: 'set', path: 'userSongs/u1:b', data: { userId: 'u1' } },
      { type: 'update', path: 'userSongs/u1:unknown', data: { userId: 'u1' } },
    ]);
    expect((await listener.nth(2)).docs.map((doc) => doc.id)).toEqual(['u1:a', 'u1:b']);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(listener.results).toHaveLength(2);
    await expect(store.getDocument('userSongs/u1:unknown')).rejects.toMatchObject({ code: 'unavailable' });
  });

  it('rejects malformed writes at once and queues nothing', async () => {
    const store = offlineStore();
    await expect(store.setDocument('no-collection', {})).rejects.toThrow(TypeError);
    await expect(store.updateDocument('userSongs/u1:a', [] as never)).rejects.toThrow(TypeError);
  });

  it('keeps unconfirmed writes across a restart', async () => {
    const first = offlineStore('restart-test');
    void first.setDocument('userSongs/u1:a', { userId: 'u1', title: 'kept' });
    void first.setDocument('sessions/u1', { sessionName: 'abc' });
    await first.terminate();

    const second = offlineStore('restart-test');
    const listener = collect<QuerySnapshot>();
    const session = collect<DocumentSnapshot>();
    second.addCollectionListener('userSongs', songs, listener);
    second.addDocumentListener('sessions/u1', session);
    expect((await listener.nth(1)).docs.map((doc) => [doc.id, doc.data?.title, doc.metadata.hasPendingWrites])).toEqual([
      ['u1:a', 'kept', true],
    ]);
    expect((await session.nth(1)).data).toEqual({ sessionName: 'abc' });
  });

  it('shows one window\'s write in another window of the same origin', async () => {
    const windowA = offlineStore('shared-test');
    const windowB = offlineStore('shared-test');
    const listener = collect<QuerySnapshot>();
    windowB.addCollectionListener('userSongs', songs, listener);
    await listener.nth(1);
    void windowA.setDocument('userSongs/u1:a', { userId: 'u1' });
    expect((await listener.nth(2)).docs.map((doc) => [doc.id, doc.metadata.hasPendingWrites])).toEqual([['u1:a', true]]);
  });
});
