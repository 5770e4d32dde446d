// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { matchesFilter } from './filter';
import { jsonEqual } from './jsonValue';
import type { Filter } from './types';

const where = (fieldPath: string, value: unknown, opStr: '==' | 'array-contains' = '=='): Filter => ({
  type: 'where',
  fieldPath,
  opStr,
  value,
});

describe('matchesFilter', () => {
  const song = { userId: 'u1', shareUserIds: ['u2', 'u3'], order: 1, meta: { a: 1, b: [2] }, empty: null, 'a.b': 'dotted' };
  const ownedOrShared = (user: string): Filter => ({
    type: 'or',
    filters: [where('userId', user), where('shareUserIds', user, 'array-contains')],
  });

  it.each<[string, Filter | null, boolean]>([
    ['no filter', null, true],
    ['equal text', where('userId', 'u1'), true],
    ['different text', where('userId', 'u2'), false],
    ['number by value', where('order', 1.0), true],
    ['number against text', where('order', '1'), false],
    ['object regardless of key order', where('meta', { b: [2], a: 1 }), true],
    ['null field equals null', where('empty', null), true],
    ['missing field equals nothing, not even null', where('missing', null), false],
    ['dotted name is one field', where('a.b', 'dotted'), true],
    ['array-contains', where('shareUserIds', 'u3', 'array-contains'), true],
    ['array-contains missing element', where('shareUserIds', 'u9', 'array-contains'), false],
    ['array-contains on a non-array', where('userId', 'u1', 'array-contains'), false],
    ['or: owner', ownedOrShared('u1'), true],
    ['or: shared', ownedOrShared('u2'), true],
    ['or: neither', ownedOrShared('u9'), false],
    ['and of or', { type: 'and', filters: [where('order', 1), ownedOrShared('u3')] }, true],
    ['and failing one part', { type: 'and', filters: [where('order', 2), ownedOrShared('u3')] }, false],
  ])('%s', (_name, filter, expected) => {
    expect(matchesFilter(song, filter)).toBe(expected);
  });
});

describe('jsonEqual', () => {
  it.each([
    [[1, 2], [1, 2], true],
    [[1, 2], [2, 1], false],
    [{ a: [1, { b: 2 }] }, { a: [1, { b: 2 }] }, true],
    [{ a: 1 }, { a: 1, b: undefined }, false],
    [{}, [], false],
    [null, {}, false],
    ['x', 'x', true],
  ])('%j = %j is %s', (a, b, expected) => {
    expect(jsonEqual(a, b)).toBe(expected);
  });
});
