import { md5Hex } from '../model/authorKey';
import { authorListCacheKey, buildAuthorList } from './authors';
import { computeDisplayList, type DisplayListInput } from './displayList';
import { collatorFor, compareTitlesNaturally, sortNaturally } from './naturalOrder';
import { notPlayedRecently } from './playedFilter';
import { buildPlaylistMappings, EMPTY_PLAYLIST_MAPPINGS } from './playlistMappings';
import { createStripeColors, stripeBackground } from './stripes';
import { ME, OTHER, playlist, queueEntry, song } from './testSongs';

const NOW = Date.parse('2026-06-01T12:00:00Z');
const MINUTE = 60_000;
const HOUR = 60 * MINUTE;

function input(fields: Partial<DisplayListInput>): DisplayListInput {
  return {
    view: 'all-songs',
    songs: [],
    userId: ME,
    queue: [],
    playlists: [],
    mappings: EMPTY_PLAYLIST_MAPPINGS,
    filterNonPlayed: false,
    playlistFilter: [],
    now: NOW,
    ...fields,
  };
}

const ids = (list: { songs: { id: string }[] }) => list.songs.map((item) => item.id);

describe('natural order', () => {
  it.each([
    [['Song 10', 'song 2', 'Song 1'], ['Song 1', 'song 2', 'Song 10']],
    [['  beta', 'Alpha ', 'alpha'], ['Alpha ', 'alpha', '  beta']],
    [['Track 007', 'Track 8', 'Track 06'], ['Track 06', 'Track 007', 'Track 8']],
    [['a10b2', 'a10b10', 'a9'], ['a9', 'a10b2', 'a10b10']],
    [['12 Bar', 'Blues', '2 Bar'], ['2 Bar', '12 Bar', 'Blues']],
    [['Song', 'Song 1', ''], ['', 'Song', 'Song 1']],
  ])('orders %j as %j', (titles, expected) => {
    expect(sortNaturally(titles, (title) => title)).toEqual(expected);
  });

  it('keeps the previous order of titles that compare equal', () => {
    const songs = [song(ME, 'first', { title: 'Same' }), song(ME, 'second', { title: ' same' }), song(ME, 'third', { title: 'SAME' })];
    expect(sortNaturally(songs, (item) => item.title).map((item) => item.songId)).toEqual(['first', 'second', 'third']);
  });

  it('uses the locale collation for text beyond ASCII', () => {
    const czech = collatorFor('cs');
    expect(sortNaturally(['Zima', 'Čas', 'Dům', 'Cesta'], (title) => title, czech)).toEqual(['Cesta', 'Čas', 'Dům', 'Zima']);
    expect(compareTitlesNaturally('Élan', 'Zebra', collatorFor('en'))).toBeLessThan(0);
    expect(sortNaturally(['Étude 10', 'Étude 2', 'Étude 2b', 'Étude'], (title) => title, collatorFor('en'))).toEqual([
      'Étude', 'Étude 2', 'Étude 2b', 'Étude 10',
    ]);
  });
});

describe('12-hour filter', () => {
  it.each([
    ['never played', null, true],
    ['played 11 h 59 min ago', new Date(NOW - 11 * HOUR - 59 * MINUTE), false],
    ['played exactly 12 h ago', new Date(NOW - 12 * HOUR), false],
    ['played 12 h 1 min ago', new Date(NOW - 12 * HOUR - MINUTE), true],
    ['with an unreadable played time', new Date(Number.NaN), false],
  ])('a song %s passes: %s', (_label, lastPlayedDatetime, passes) => {
    expect(notPlayedRecently({ lastPlayedDatetime }, NOW)).toBe(passes);
  });

  it('hides recently played songs in every library view', () => {
    const recent = song(ME, 'recent', { author: 'Ann', lastPlayedDatetime: new Date(NOW - HOUR) });
    const old = song(ME, 'old', { author: 'Ann', lastPlayedDatetime: new Date(NOW - 13 * HOUR) });
    const songs = [recent, old];
    const mappings = buildPlaylistMappings([playlist('p', ME)], () => ({ songIds: ['recent', 'old'], orders: {}, userId: ME }));
    const views: DisplayListInput['view'][] = [
      'all-songs',
      'queue-songs',
      { type: 'playlist', id: 'p' },
      { type: 'author', id: md5Hex('Ann') },
    ];
    for (const view of views) {
      const list = computeDisplayList(
        input({ view, songs, filterNonPlayed: true, queue: [queueEntry('recent', 1000), queueEntry('old', 2000)], playlists: [playlist('p', ME)], mappings }),
      );
      expect(ids(list)).toEqual([old.id]);
    }
  });
});

describe('display list', () => {
  it('gives the queue in order, matching own songs by song id and shared ones by document id', () => {
    const songs = [song(ME, 'a'), song(ME, 'b'), song(OTHER, 'b'), song(OTHER, 'c')];
    const queue = [
      queueEntry('a', 3000),
      queueEntry(`${OTHER}:b`, 1000),
      queueEntry('c', 500), // a key without a colon names only an own song
      queueEntry('gone', 100),
      queueEntry('b', 2000),
    ];
    const list = computeDisplayList(input({ view: 'queue-songs', songs, queue }));
    expect(ids(list)).toEqual([`${OTHER}:b`, `${ME}:b`, `${ME}:a`]);
    expect(list).toMatchObject({ isQueueOpen: true, isPlaylistOpen: false });
  });

  it('gives a playlist in its order with the songs of its owner only', () => {
    const songs = [song(ME, 'x'), song(OTHER, 'x'), song(OTHER, 'y'), song(OTHER, 'z')];
    const shared = playlist('p', OTHER);
    const mappings = buildPlaylistMappings([shared], () => ({ songIds: ['x', 'y', 'z'], orders: { x: 2000, y: 1000 }, userId: OTHER }));
    const list = computeDisplayList(input({ view: { type: 'playlist', id: 'p' }, songs, playlists: [shared], mappings }));
    expect(ids(list)).toEqual([`${OTHER}:z`, `${OTHER}:y`, `${OTHER}:x`]);
    expect(list.isPlaylistOpen).toBe(true);
  });

  it('gives an empty list for a playlist that is no longer listed', () => {
    const list = computeDisplayList(input({ view: { type: 'playlist', id: 'deleted' }, songs: [song(ME, 'a')] }));
    expect(list.songs).toEqual([]);
  });

  it('lists a song with an empty author under the digest of the empty text', () => {
    const songs = [song(ME, 'b', { title: 'B' }), song(ME, 'a', { title: 'A' }), song(ME, 'named', { author: 'Ann' })];
    const list = computeDisplayList(input({ view: { type: 'author', id: md5Hex('') }, songs }));
    expect(ids(list)).toEqual([`${ME}:a`, `${ME}:b`]);
  });

  it('hides, with the playlist filter, only the copy that belongs to the chosen playlist', () => {
    // Both users took song "x" from the external index; the other user's shared playlist holds theirs.
    const mine = song(ME, 'x', { title: 'X' });
    const theirs = song(OTHER, 'x', { title: 'X' });
    const kept = song(OTHER, 'y', { title: 'Y' });
    const shared = playlist('p', OTHER);
    const mappings = buildPlaylistMappings([shared], () => ({ songIds: ['x'], orders: { x: 1000 }, userId: OTHER }));
    const songs = [mine, theirs, kept];
    const all = computeDisplayList(input({ songs, playlists: [shared], mappings, playlistFilter: ['p'] }));
    expect(ids(all)).toEqual([mine.id, kept.id]);
    const playlistView = computeDisplayList(
      input({ view: { type: 'playlist', id: 'p' }, songs, playlists: [shared], mappings, playlistFilter: ['p'] }),
    );
    expect(ids(playlistView)).toEqual([theirs.id]);
  });

  it('maps a playlist whose entries have not arrived to no songs', () => {
    const mappings = buildPlaylistMappings([playlist('p', ME)], () => undefined);
    expect(mappings).toEqual({ playlistSongsMapping: { p: [] }, playlistSongsOrders: { p: {} }, playlistSongsUserIds: { p: undefined } });
  });

  it('shows nothing from the library in the external-search view', () => {
    expect(computeDisplayList(input({ view: { type: 'external-search', query: 'x' }, songs: [song(ME, 'a')] })).songs).toEqual([]);
  });
});

describe('author list', () => {
  const songs = [
    song(ME, '1', { author: 'Zed', authorId: 'zed-id' }),
    song(ME, '2', { author: '' }),
    song(OTHER, '3', { author: 'Zed renamed', authorId: 'zed-id' }),
    song(ME, '4', { author: 'Anna' }),
  ];

  it('groups by author key with the first name and a count, sorted by name', () => {
    expect(buildAuthorList(songs)).toEqual([
      { id: md5Hex('Anna'), name: 'Anna', songCount: 1 },
      { id: md5Hex(''), name: 'Unknown Author', songCount: 1 },
      { id: 'zed-id', name: 'Zed', songCount: 2 },
    ]);
  });

  it('has a cache key that ignores song order and follows author changes', () => {
    const key = authorListCacheKey(songs);
    expect(authorListCacheKey([...songs].reverse())).toBe(key);
    expect(authorListCacheKey(songs.map((item, index) => (index === 3 ? { ...item, author: 'Anne' } : item)))).not.toBe(key);
    expect(authorListCacheKey(songs.map((item, index) => (index === 3 ? { ...item, title: 'New title' } : item)))).toBe(key);
  });
});

describe('playlist stripe', () => {
  it.each([
    [[], 'transparent'],
    [['#ce6c6c'], '#ce6c6c'],
    [['#ce6c6c', '#53b367'], 'linear-gradient(to bottom, #ce6c6c, #53b367)'],
  ])('colours %j give %s', (colors, background) => {
    expect(stripeBackground(colors)).toBe(background);
  });

  it("takes the distinct colours of the song owner's playlists in list order", () => {
    const playlists = [
      playlist('mine-red', ME, { color: '#ce6c6c' }),
      playlist('theirs-green', OTHER, { color: '#53b367' }),
      playlist('mine-none', ME),
      playlist('mine-violet', ME, { color: '#be3ede' }),
      playlist('mine-red-again', ME, { color: '#ce6c6c' }),
    ];
    const mappings = buildPlaylistMappings(playlists, () => ({ songIds: ['x'], orders: {} }));
    const colorsOf = createStripeColors(playlists, mappings);
    expect(colorsOf(song(ME, 'x'))).toEqual(['#ce6c6c', '#be3ede']);
    expect(colorsOf(song(OTHER, 'x'))).toEqual(['#53b367']);
    expect(colorsOf(song(ME, 'y'))).toEqual([]);
  });
});
