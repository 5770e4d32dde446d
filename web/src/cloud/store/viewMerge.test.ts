// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { applyWrites, type DocumentState } from './viewMerge';
import type { WireWrite } from './wire';

const path = 'userSongs/u1:s1';
const set = (data: Record<string, unknown>): WireWrite => ({ op: 'set', path, data });
const update = (data: Record<string, unknown>): WireWrite => ({ op: 'update', path, data });
const remove: WireWrite = { op: 'delete', path };

describe('applyWrites', () => {
  it.each<[string, DocumentState, WireWrite[], DocumentState]>([
    ['set over unknown', undefined, [set({ a: 1 })], { a: 1 }],
    ['set replaces whole', { a: 1, b: 2 }, [set({ c: 3 })], { c: 3 }],
    ['update merges top-level fields', { a: 1, b: { x: 1 } }, [update({ b: { y: 2 } })], { a: 1, b: { y: 2 } }],
    ['update of a missing document stays missing', null, [update({ a: 1 })], null],
    ['update of an unknown document stays unknown', undefined, [update({ a: 1 })], undefined],
    ['delete', { a: 1 }, [remove], null],
    ['writes apply in order', undefined, [set({ a: 1 }), update({ b: 2 }), remove, set({ c: 3 })], { c: 3 }],
    ['no writes', { a: 1 }, [], { a: 1 }],
  ])('%s', (_name, base, writes, expected) => {
    expect(applyWrites(base, writes)).toEqual(expected);
  });

  it('never changes the base it was given', () => {
    const base = { a: 1 };
    applyWrites(base, [update({ a: 2 })]);
    expect(base).toEqual({ a: 1 });
  });
});
