// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  authorKey,
  documentPath,
  isSessionActive,
  newSongId,
  parseStoredTime,
  readPlaylist,
  readQueueEntry,
  readSession,
  readSong,
  songDocumentId,
  toPlaylistSongs,
  toTimestampString,
} from './index';

describe('parseStoredTime', () => {
  const local = (y: number, m: number, d: number, h = 0, min = 0, s = 0) =>
    new Date(y, m - 1, d, h, min, s).toISOString();

  it.each([
    ['Timestamp text', 'Timestamp(seconds=1700000000, nanoseconds=5)', '2023-11-14T22:13:20.000Z'],
    ['timestamp object', { type: 'timestamp', seconds: '1700000000', nanoseconds: '999' }, '2023-11-14T22:13:20.000Z'],
    ['native timestamp', { toDate: () => new Date('2024-01-02T03:04:05.678Z') }, '2024-01-02T03:04:05.678Z'],
    ['Date', new Date('2024-01-02T03:04:05.678Z'), '2024-01-02T03:04:05.678Z'],
    ['ISO with Z', '2025-10-30T16:42:52.068Z', '2025-10-30T16:42:52.068Z'],
    ['ISO with offset', '2025-10-30T16:42:52+01:00', '2025-10-30T15:42:52.000Z'],
    ['ISO with compact offset', '2025-10-30T16:42:52.5+0130', '2025-10-30T15:12:52.500Z'],
    ['ISO with hour offset', '2025-10-30T16:42:52-02', '2025-10-30T18:42:52.000Z'],
    ['ISO without zone is local', '2025-10-30T16:42:52', local(2025, 10, 30, 16, 42, 52)],
    ['date alone is local midnight', '2025-10-30', local(2025, 10, 30)],
    ['seconds number', 1700000000, '2023-11-14T22:13:20.000Z'],
    ['fractional seconds', 1700000000.25, '2023-11-14T22:13:20.250Z'],
  ])('reads %s', (_name, value, expected) => {
    expect(parseStoredTime(value)?.toISOString()).toBe(expected);
  });

  it.each([
    ['absent', undefined],
    ['null', null],
    ['boolean', true],
    ['array', [1]],
    ['object of another shape', { seconds: 5 }],
    ['timestamp object with numbers', { type: 'timestamp', seconds: 1, nanoseconds: 0 }],
  ])('reads %s as null', (_name, value) => {
    expect(parseStoredTime(value)).toBeNull();
  });

  it.each([
    ['free text', 'yesterday'],
    ['a non-ISO date the built-in reader would take', 'Oct 30 2025'],
    ['malformed Timestamp text', 'Timestamp(seconds=abc, nanoseconds=1)'],
  ])('reads %s as an invalid time that is neither earlier nor later', (_name, value) => {
    const time = parseStoredTime(value)!;
    expect(Number.isNaN(time.getTime())).toBe(true);
    const now = new Date();
    expect(time < now || time > now).toBe(false);
  });

  it('round-trips the written form', () => {
    const time = new Date('2025-10-30T16:42:52.068Z');
    expect(toTimestampString(time)).toBe('2025-10-30T16:42:52.068Z');
    expect(parseStoredTime(toTimestampString(time))).toEqual(time);
  });
});

describe('ids', () => {
  it('makes document ids and paths from their parts', () => {
    expect(songDocumentId('u1', 's1')).toBe('u1:s1');
    expect(documentPath('songs', 'u1:s1')).toBe('userSongs/u1:s1');
    expect(documentPath('playlistsSongs', 'x')).toBe('playlistsSongs/x');
  });

  it('makes 18-character base-36 song ids', () => {
    const ids = new Set(Array.from({ length: 2000 }, () => newSongId()));
    expect(ids.size).toBe(2000);
    for (const id of ids) expect(id).toMatch(/^[0-9a-z]{18}$/);
  });

  it('keeps the full length when a random fraction has few base-36 digits', () => {
    const fractions = [0.5, 0.123456789, 0.987654321];
    const original = Math.random;
    Math.random = () => fractions.shift() ?? original();
    try {
      expect(newSongId()).toHaveLength(18);
    } finally {
      Math.random = original;
    }
  });
});

describe('record readers', () => {
  it('gives a song document every default', () => {
    expect(readSong('u1:s1', {})).toEqual({
      id: 'u1:s1',
      songId: 'u1:s1',
      title: '',
      author: '',
      content: '',
      userId: '',
      transpose: 0,
      duration: null,
      lastPlayedDatetime: null,
      manual: false,
      createdAt: null,
      updatedAt: null,
    });
  });

  it('reads a song written by another client and leaves out the share list', () => {
    const song = readSong('u1:s1', {
      id: 'stale',
      songId: 's1',
      userId: 'u1',
      title: 'Hallelujah',
      author: 'L. C.',
      authorId: null,
      content: '[C]Now',
      transpose: -2,
      duration: 180,
      lastPlayedDatetime: '2025-01-01T10:00:00.000Z',
      manual: true,
      source: 'index',
      sourceLink: 'https://example.org/s1',
      shareUserIds: ['u2'],
      createdAt: 'Timestamp(seconds=1700000000, nanoseconds=5)',
      updatedAt: 1700000100,
    });
    expect(song).toMatchObject({
      id: 'u1:s1',
      songId: 's1',
      authorId: null,
      transpose: -2,
      duration: 180,
      manual: true,
      source: 'index',
      sourceLink: 'https://example.org/s1',
    });
    expect(song.createdAt?.toISOString()).toBe('2023-11-14T22:13:20.000Z');
    expect(song.updatedAt?.toISOString()).toBe('2023-11-14T22:15:00.000Z');
    expect(song).not.toHaveProperty('shareUserIds');
  });

  it('gives a playlist every default', () => {
    expect(readPlaylist('p1', { title: 7, collaborators: ['a@b.c', 3] })).toEqual({
      id: 'p1',
      title: '',
      userId: '',
      color: null,
      createdAt: null,
      updatedAt: null,
      collaborators: ['a@b.c'],
      isShared: false,
      shareUserIds: [],
    });
  });

  it('reads a queue entry of a shared song with its key and two-colon id', () => {
    const entry = readQueueEntry('me:owner:s1', { songId: 'owner:s1', userId: 'me' });
    expect(entry).toEqual({ id: 'me:owner:s1', songId: 'owner:s1', userId: 'me', order: 0, addedAt: null });
    const oneOff = readQueueEntry('me:s2', { songId: 's2' }, true);
    expect(oneOff.addedAt).toBeInstanceOf(Date);
  });

  it('groups playlist entries without repeats, keeping query order', () => {
    const entry = (songId: string, order?: number) => ({
      id: songId,
      songId,
      playlistId: 'p1',
      userId: 'owner',
      order: order ?? 0,
      addedAt: null,
      shareUserIds: [],
      updatedAt: null,
    });
    expect(toPlaylistSongs([entry('b', 2000), entry('a'), entry('b', 3000)])).toEqual({
      songIds: ['b', 'a'],
      orders: { b: 3000, a: 0 },
      userId: 'owner',
    });
    expect(toPlaylistSongs([])).toEqual({ songIds: [], orders: {} });
  });

  it('treats a session one second past its expiry as no session', () => {
    const now = new Date('2025-06-01T12:00:00.000Z');
    const read = (expiry: unknown) =>
      readSession('u1', { sessionName: 'abc', sessionDatetimeExpire: expiry, transpose: 0, content: '' });
    expect(isSessionActive(read('2025-06-01T11:59:59.000Z'), now)).toBe(false);
    expect(isSessionActive(read('2025-06-01T12:00:01.000Z'), now)).toBe(true);
    expect(isSessionActive(read('not a time'), now)).toBe(false);
    expect(read('2025-06-01T12:00:01.000Z')).toMatchObject({ content: null, title: null, transpose: 0 });
  });
});

describe('authorKey', () => {
  it.each([
    ['an author id', { authorId: 'idx-42', author: 'Somebody' }, 'idx-42'],
    ['null author id', { authorId: null, author: 'Unknown artist' }, 'db2dc411eedf995b2183d203f9b31168'],
    ['empty author id', { authorId: '', author: 'Unknown artist' }, 'db2dc411eedf995b2183d203f9b31168'],
    ['no author text', { author: '' }, 'd41d8cd98f00b204e9800998ecf8427e'],
    ['non-ASCII author as UTF-8', { author: 'Žluťoučký kůň' }, '7dae2863a1675599914e7e3b1b9ac4fc'],
  ])('keys %s', (_name, song, expected) => {
    expect(authorKey(song)).toBe(expected);
  });
});
