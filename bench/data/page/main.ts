/**
 * The page the data-layer benchmark drives in headless Chromium: the interface's cloud client
 * (bundled as the interface bundles it) against the zorvane-server that serves this page.
 * Each measurement is exposed on `window.bench` and returns plain numbers.
 */
import { closeCloud, createCloud, type Cloud, type QuerySnapshot } from '../../../web/src/cloud';

/** The baseline's database: the same songs, one IndexedDB record each. */
const RAW_DATABASE = 'bench-raw-songs';

function songsFilter(uid: string) {
  return {
    type: 'or' as const,
    filters: [
      { type: 'where' as const, fieldPath: 'userId', opStr: '==' as const, value: uid },
      { type: 'where' as const, fieldPath: 'shareUserIds', opStr: 'array-contains' as const, value: uid },
    ],
  };
}

function request<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

/** Opens the client and resolves with the first songs snapshot that passes `accept`. */
function firstSnapshot(cloud: Cloud, accept: (result: QuerySnapshot) => boolean): Promise<QuerySnapshot> {
  return new Promise((resolve) => {
    const uid = cloud.auth.currentUid() as string;
    const id = cloud.store.addCollectionListener('userSongs', songsFilter(uid), {
      next: (result) => {
        if (!accept(result)) return;
        cloud.store.removeListener(id);
        resolve(result);
      },
    });
  });
}

const bench = {
  /**
   * Signs in and fills the device cache from the server, so that it is warm afterwards; stores
   * the same songs one record each for the baseline.
   */
  async prime(email: string, password: string, songCount: number): Promise<void> {
    const cloud = createCloud({ address: location.origin });
    await cloud.auth.signIn(email, password);
    const songs = await firstSnapshot(cloud, (result) => !result.metadata.fromCache && result.docs.length === songCount);
    await closeCloud(cloud);

    const open = indexedDB.open(RAW_DATABASE, 1);
    open.onupgradeneeded = () => open.result.createObjectStore('songs', { keyPath: 'path' });
    const db = await request(open);
    const transaction = db.transaction('songs', 'readwrite');
    for (const doc of songs.docs) transaction.objectStore('songs').put({ path: doc.path, data: doc.data });
    await new Promise((resolve) => (transaction.oncomplete = resolve));
    db.close();
  },

  /** Baseline: a raw IndexedDB read of the same songs, one record each (open, read all). */
  async rawRead(): Promise<{ ms: number; count: number }> {
    const started = performance.now();
    const db = await request(indexedDB.open(RAW_DATABASE));
    const records = await request(db.transaction('songs').objectStore('songs').getAll());
    const ms = performance.now() - started;
    db.close();
    return { ms, count: records.length };
  },

  /** The device cache's own read: the songs snapshot value, parsed. */
  async snapshotRead(): Promise<{ ms: number; parseMs: number }> {
    const started = performance.now();
    const db = await request(indexedDB.open('zorvane-store'));
    const record = await request(db.transaction('snapshots').objectStore('snapshots').get('userSongs'));
    const read = performance.now();
    JSON.parse(record.json);
    const ms = performance.now() - started;
    db.close();
    return { ms, parseMs: performance.now() - read };
  },

  /** Client start with a warm cache up to the first songs snapshot. */
  async warmStart(): Promise<{ ms: number; count: number; fromCache: boolean }> {
    const started = performance.now();
    const cloud = createCloud({ address: location.origin });
    const first = await firstSnapshot(cloud, () => true);
    const ms = performance.now() - started;
    await closeCloud(cloud);
    return { ms, count: first.docs.length, fromCache: first.metadata.fromCache };
  },

  /** Times from a local write of a song to the songs listener reporting it (ms each). */
  async writeToListener(rounds: number): Promise<number[]> {
    const cloud = createCloud({ address: location.origin });
    const uid = cloud.auth.currentUid() as string;
    const path = `userSongs/${uid}:song-0`;
    const times: number[] = [];
    let expected = '';
    let started = 0;
    let reported: (() => void) | null = null;
    let synced: () => void = () => {};
    const ready = new Promise<void>((resolve) => (synced = resolve));
    cloud.store.addCollectionListener('userSongs', songsFilter(uid), {
      next: (result) => {
        if (!result.metadata.fromCache) synced();
        if (!reported) return;
        const song = result.docs.find((doc) => doc.path === path);
        if (song?.data?.title !== expected) return;
        times.push(performance.now() - started);
        reported();
        reported = null;
      },
    });
    await ready;
    for (let round = 0; round < rounds; round++) {
      expected = `Title ${round}`;
      const seen = new Promise<void>((resolve) => (reported = resolve));
      started = performance.now();
      void cloud.store.updateDocument(path, { title: expected });
      await seen;
      await cloud.store.waitForPendingWrites();
    }
    await closeCloud(cloud);
    return times;
  },

  /** Baseline: a raw IndexedDB write of one record, until its transaction completes (ms each). */
  async rawWrite(rounds: number): Promise<number[]> {
    const db = await new Promise<IDBDatabase>((resolve, reject) => {
      const open = indexedDB.open('bench-raw-write', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('records');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const times: number[] = [];
    for (let round = 0; round < rounds; round++) {
      const started = performance.now();
      const transaction = db.transaction('records', 'readwrite');
      transaction.objectStore('records').put({ title: `Title ${round}` }, 'song-0');
      await new Promise((resolve) => (transaction.oncomplete = resolve));
      times.push(performance.now() - started);
    }
    db.close();
    return times;
  },
};

declare global {
  interface Window {
    bench: typeof bench;
  }
}

window.bench = bench;
