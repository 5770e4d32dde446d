// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { DocumentListener, QueryListener, type LocalView } from './listeners';
import type { DocumentData, DocumentSnapshot, QuerySnapshot } from './types';

/** A view over plain maps: server states and locally pending states. */
function viewOf(server: Map<string, DocumentData | null>, pending = new Map<string, DocumentData | null>()): LocalView {
  return {
    resolve: (path) =>
      pending.has(path)
        ? { data: pending.get(path), hasPendingWrites: true }
        : { data: server.get(path), hasPendingWrites: false },
    candidatePaths: (collection) => [...new Set([...server.keys(), ...pending.keys()])].filter((p) => p.startsWith(`${collection}/`)),
  };
}

const mine = { type: 'where', fieldPath: 'userId', opStr: '==', value: 'u1' } as const;

describe('QueryListener', () => {
  it('reports each change once, with pending and cache metadata, keeping unchanged snapshots', () => {
    const server = new Map<string, DocumentData | null>([
      ['userSongs/u1:b', { userId: 'u1', title: 'b' }],
      ['userSongs/u1:a', { userId: 'u1', title: 'a' }],
      ['userSongs/u2:x', { userId: 'u2', title: 'x' }],
      ['userSongs/u1:gone', null],
    ]);
    const pending = new Map<string, DocumentData | null>();
    const view = viewOf(server, pending);
    const results: QuerySnapshot[] = [];
    const listener = new QueryListener(1, 'userSongs', mine, { next: (result) => results.push(result) });

    listener.rebuild(view);
    listener.deliver();
    listener.deliver();
    expect(results).toHaveLength(1);
    expect(results[0].docs.map((doc) => doc.id)).toEqual(['u1:a', 'u1:b']);
    expect(results[0].metadata).toEqual({ hasPendingWrites: false, fromCache: true });

    pending.set('userSongs/u1:a', { userId: 'u1', title: 'a2' });
    expect(listener.refresh('userSongs/u1:a', view)).toBe(true);
    listener.deliver();
    expect(results[1].docs.find((doc) => doc.id === 'u1:a')).toMatchObject({
      data: { title: 'a2' },
      metadata: { hasPendingWrites: true },
    });
    expect(results[1].metadata.hasPendingWrites).toBe(true);
    expect(results[1].docs.find((doc) => doc.id === 'u1:b')).toBe(results[0].docs.find((doc) => doc.id === 'u1:b'));

    // The server confirms the same state: only the metadata changes.
    pending.delete('userSongs/u1:a');
    server.set('userSongs/u1:a', { userId: 'u1', title: 'a2' });
    expect(listener.refresh('userSongs/u1:a', view)).toBe(true);
    expect(listener.refresh('userSongs/u1:a', view)).toBe(false);
    listener.setSynced(true, view);
    listener.deliver();
    expect(results[2].metadata).toEqual({ hasPendingWrites: false, fromCache: false });

    // A document that stops matching leaves; one of another collection is never considered.
    server.set('userSongs/u1:b', { userId: 'u3', title: 'b' });
    listener.refresh('userSongs/u1:b', view);
    expect(listener.refresh('playlists/u1:b', view)).toBe(false);
    listener.deliver();
    expect(results[3].docs.map((doc) => doc.id)).toEqual(['u1:a']);
    expect(results).toHaveLength(4);
  });

  it('tells a failure to the observer once and marks itself failed', () => {
    const errors: Error[] = [];
    const listener = new QueryListener(1, 'userSongs', null, { next: () => {}, error: (error) => errors.push(error) });
    listener.fail(new Error('permission-denied'));
    expect(listener.failed).toBe(true);
    expect(errors).toHaveLength(1);
  });
});

describe('DocumentListener', () => {
  it('tells a known missing document from an unknown one', () => {
    const server = new Map<string, DocumentData | null>();
    const view = viewOf(server);
    const results: DocumentSnapshot[] = [];
    const listener = new DocumentListener(1, 'sessions/u1', { next: (result) => results.push(result) });
    listener.rebuild(view);
    expect(listener.hasLocalResult()).toBe(false);
    server.set('sessions/u1', null);
    listener.refresh('sessions/u1', view);
    expect(listener.hasLocalResult()).toBe(true);
    listener.deliver();
    server.set('sessions/u1', { sessionName: 'abc' });
    listener.refresh('sessions/u1', view);
    listener.deliver();
    expect(results.map((result) => result.data)).toEqual([null, { sessionName: 'abc' }]);
    expect(results[1]).toMatchObject({ id: 'u1', path: 'sessions/u1' });
  });
});
