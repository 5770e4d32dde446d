// @vitest-environment node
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

  it('folds the journal into one snapshot per collection, keeping the newer state of two windows', async () => {
    const windowA = new DocumentCache(new LocalDatabase('cache-test'));
    const windowB = new DocumentCache(new LocalDatabase('cache-test'));
    for (let index = 0; index < 150; index++) windowA.put(`userSongs/u1:s${index}`, { n: index }, T1);
    await windowA.flush();
    windowB.put('userSongs/u1:s1', { n: 'newer' }, T3);
    await windowB.flush();
    windowA.put('userSongs/u1:s1', { n: 'older' }, T2);
    await windowA.flush();

    const database = new LocalDatabase('cache-test');
    const { snapshot, journal } = await database.documentsOf('userSongs');
    expect(journal).toEqual([]);
    expect(snapshot).toHaveLength(150);
    expect(snapshot.find((doc) => doc.id === 'u1:s1')).toMatchObject({ data: { n: 'newer' }, updateTime: T3 });
    await database.close();

    const next = new DocumentCache(new LocalDatabase('cache-test'));
    await next.loadCollection('userSongs');
    expect(next.data('userSongs/u1:s149')).toEqual({ n: 149 });
  });
});
