import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it } from 'vitest';
import { DocumentCache } from './documentCache';
import { LocalDatabase } from './localDatabase';

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
});

const T1 = '2026-01-01T00:00:00.000001Z';
const T2 = '2026-01-01T00:00:00.000002Z';
const T3 = '2026-01-01T00:00:00.000003Z';

describe('DocumentCache', () => {
  it('never lets an older state replace a newer one, markers of missing documents included', () => {
    const cache = new DocumentCache(new LocalDatabase('cache-test'));
    const path = 'userSongs/u1:a';
    expect(cache.put(path, { title: 'two' }, T2)).toBe(true);
    expect(cache.put(path, { title: 'one' }, T1)).toBe(false);
    expect(cache.data(path)).toEqual({ title: 'two' });
    expect(cache.put(path, { title: 'two' }, T2)).toBe(false);
    expect(cache.put(path, null, T3)).toBe(true);
    expect(cache.put(path, { title: 'two' }, T2)).toBe(false);
    expect(cache.data(path)).toBeNull();
    expect(cache.data('userSongs/u1:unknown')).toBeUndefined();
  });

  it('persists documents for the next start and keeps newer memory over older storage', async () => {
    const database = new LocalDatabase('cache-test');
    const cache = new DocumentCache(database);
    cache.put('userSongs/u1:a', { title: 'a' }, T1);
    cache.put('userSongs/u1:b', null, T1);
    cache.put('playlists/p1', { title: 'p' }, T1);
    await cache.flush();
    await database.close();

    const next = new DocumentCache(new LocalDatabase('cache-test'));
    next.put('userSongs/u1:a', { title: 'newer' }, T2);
    await next.loadCollection('userSongs');
    expect(next.data('userSongs/u1:a')).toEqual({ title: 'newer' });
    expect(next.data('userSongs/u1:b')).toBeNull();
    expect([...next.pathsOf('userSongs')].sort()).toEqual(['userSongs/u1:a', 'userSongs/u1:b']);
    expect(next.data('playlists/p1')).toBeUndefined();
    await next.loadDocument('playlists/p1');
    expect(next.data('playlists/p1')).toEqual({ title: 'p' });
  });
});
