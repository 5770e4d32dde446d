import type { ExternalSong, SongRecord } from '../../../data/model/types';
import { neighbourSongId } from '../navigation/songOrder';
import { FONT_SIZE_STEPS, nextFontSize } from './fontSize';
import { formatSignedOffset, stepTransposition, transpositionInForce } from './transposition';

describe('font size button', () => {
  it.each([
    [1, 0.6],
    [0.6, 0.8],
    [0.8, 1.1],
    [1.7, 1.9],
    [1.9, 0.6],
    [1.25, 0.6],
  ])('moves from %s to %s', (from, to) => {
    expect(nextFontSize(from)).toBe(to);
  });

  it('passes every step once in a round', () => {
    const seen = [];
    let size = 1;
    for (let press = 0; press < FONT_SIZE_STEPS.length; press++) seen.push((size = nextFontSize(size)));
    expect(seen).toEqual([...FONT_SIZE_STEPS]);
  });
});

describe('transposition', () => {
  it.each([
    [0, 1, 1],
    [0, -1, -1],
    [9, 1, 10],
    [10, 1, 0],
    [-10, -1, 0],
    [-10, 1, -9],
    [10, -1, 9],
  ])('%s with %s gives %s', (current, step, result) => {
    expect(stepTransposition(current, step)).toBe(result);
  });

  const record = { id: 'u:s', songId: 's', userId: 'u', transpose: 3 } as SongRecord;
  const external = { id: 'x1', title: 't' } as ExternalSong;
  it.each([
    ['own', record, -2, 3],
    ['own', { ...record, transpose: undefined } as unknown as SongRecord, 5, 0],
    ['shared', record, -2, -2],
    ['shared', record, undefined, 3],
    ['external', external, 4, 4],
    ['external', external, undefined, 0],
  ] as const)('for a %s song with record %o and local %s is %s', (kind, song, local, expected) => {
    expect(transpositionInForce(kind, song, local)).toBe(expected);
  });

  it.each([
    [0, '+0'],
    [3, '+3'],
    [-4, '-4'],
  ])('shows %s as %s', (value, text) => {
    expect(formatSignedOffset(value)).toBe(text);
  });
});

describe('next and previous song', () => {
  const ids = ['a', 'b', 'c'];
  it.each([
    ['a', 'next', 'b'],
    ['c', 'next', 'a'],
    ['a', 'previous', 'c'],
    ['b', 'previous', 'a'],
    [null, 'next', 'a'],
    [null, 'previous', 'c'],
    ['gone', 'next', 'a'],
  ] as const)('from %s, %s is %s', (current, direction, expected) => {
    expect(neighbourSongId(ids, current, direction)).toBe(expected);
  });

  it('finds nothing in an empty list and the same song in a list of one', () => {
    expect(neighbourSongId([], 'a', 'next')).toBeUndefined();
    expect(neighbourSongId(['a'], 'a', 'previous')).toBe('a');
  });
});
