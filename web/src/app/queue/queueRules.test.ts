import { ME, OTHER, queueEntry, song } from '../../data/lists/testSongs';
import { nextOrderOf } from '../../data/queue/queueService';
import { planReorder, type OrderMap } from './dragOrder';
import { nextQueuedSong } from './nextQueuedSong';
import { orderForNewSong } from './queueMutations';

describe('next order of the queue', () => {
  it.each([
    ['an empty queue', [], 1000],
    ['one song at 1000', [1000], 2000],
    ['orders delivered 1500, 2000', [1500, 2000], 2500],
    ['orders delivered 2000, 1500', [2000, 1500], 3000],
    ['orders 0 and 500', [0, 500], 1000],
  ])('%s gives %d', (_label, orders, next) => {
    expect(nextOrderOf(orders.map((order, index) => queueEntry(`s${index}`, order)))).toBe(next);
  });
});

describe('order of a newly queued song', () => {
  it.each([
    ['the first song of an empty queue', undefined, [], 1000],
    ['the next song after one at 1000', 2000, [1000], 2000],
    ['the next order as the listener computed it (1500, 2000)', 2500, [1500, 2000], 2500],
    ['a song added before the listener reported the previous one', 2000, [1000, 2000], 3000],
  ])('%s', (_label, nextOrder, orders, expected) => {
    expect(orderForNewSong(nextOrder, orders.map((order, index) => queueEntry(`s${index}`, order)))).toBe(expected);
  });
});

describe('drag reorder', () => {
  const keys = ['a', 'b', 'c', 'd', 'e'];
  const spaced: OrderMap = { a: 1000, b: 2000, c: 3000, d: 4000, e: 5000 };

  it.each([
    ['onto the first row at 1000', spaced, 'c', 'a', { kind: 'move', key: 'c', order: 0 }],
    ['onto a first row at 0, which counts as 1000', { ...spaced, a: 0 }, 'c', 'a', { kind: 'move', key: 'c', order: 0 }],
    ['onto a first row without order', { ...spaced, a: undefined }, 'd', 'a', { kind: 'move', key: 'd', order: 0 }],
    ['down onto 3000 with 4000 after it', spaced, 'a', 'c', { kind: 'move', key: 'a', order: 3500 }],
    ['up onto 3000 with 2000 before it', spaced, 'e', 'c', { kind: 'move', key: 'e', order: 2500 }],
    ['onto the last row', spaced, 'b', 'e', { kind: 'move', key: 'b', order: 6000 }],
    ['down between 3000 and 3001 (integer part)', { ...spaced, d: 3001 }, 'a', 'c', { kind: 'move', key: 'a', order: 3000 }],
    ['onto itself', spaced, 'b', 'b', { kind: 'none' }],
    ['onto nothing', spaced, 'b', null, { kind: 'none' }],
    ['onto a row not in the list', spaced, 'b', 'z', { kind: 'none' }],
  ] as const)('dropping %s', (_label, orders, active, over, plan) => {
    expect(planReorder(keys, orders, active, over)).toEqual(plan);
  });

  it('renumbers when the target crowds the row before it (1000 and 1005)', () => {
    const crowded = { a: 1000, b: 1005, c: 3000 };
    expect(planReorder(['a', 'b', 'c'], crowded, 'c', 'b')).toEqual({
      kind: 'renumber',
      orders: [
        { key: 'a', order: 1000 },
        { key: 'c', order: 2000 },
        { key: 'b', order: 3000 },
      ],
    });
  });

  it("reorders a shared song under its key ownerId:songId like an own one", () => {
    const shared = `${OTHER}:s`;
    const queueKeys = ['a', shared, 'c'];
    expect(planReorder(queueKeys, { a: 1000, [shared]: 2000, c: 3000 }, shared, 'a')).toEqual({ kind: 'move', key: shared, order: 0 });
    expect(planReorder(queueKeys, { a: 1000, [shared]: 1002, c: 3000 }, 'c', shared)).toEqual({
      kind: 'renumber',
      orders: [
        { key: 'a', order: 1000 },
        { key: 'c', order: 2000 },
        { key: shared, order: 3000 },
      ],
    });
  });
});

describe('next queued song', () => {
  const songs = [song(ME, 'a'), song(ME, 'b'), song(OTHER, 'c'), song(OTHER, 'b')];
  const queue = [queueEntry('b', 3000), queueEntry('a', 1000), queueEntry(`${OTHER}:c`, 2000)];

  it.each([
    ['the entry after the shown one by order', 'a', `${OTHER}:c`],
    ['an own song after a shared one', `${OTHER}:c`, `${ME}:b`],
    ['nothing after the last song', 'b', null],
    ['nothing for a song that is not queued', 'zzz', null],
  ])('gives %s', (_label, currentKey, expected) => {
    expect(nextQueuedSong(queue, currentKey, songs, ME)?.song.id ?? null).toBe(expected);
  });

  it('gives nothing when the next song is not in the library', () => {
    expect(nextQueuedSong([queueEntry('a', 1000), queueEntry('deleted', 2000)], 'a', songs, ME)).toBeNull();
  });
});
