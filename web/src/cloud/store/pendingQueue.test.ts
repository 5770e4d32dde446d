// @vitest-environment node
import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it } from 'vitest';
import { LocalDatabase } from './localDatabase';
import { PendingQueue } from './pendingQueue';
import type { WireWrite } from './wire';

const set = (path: string, data: Record<string, unknown> = {}): WireWrite => ({ op: 'set', path, data });

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
});

async function reopened(): Promise<PendingQueue> {
  const queue = new PendingQueue(new LocalDatabase('queue-test'));
  await queue.load();
  return queue;
}

describe('PendingQueue', () => {
  it('keeps commits in order across a restart and forgets removed ones', async () => {
    const database = new LocalDatabase('queue-test');
    const queue = new PendingQueue(database);
    queue.add('u1', 'w1', [set('userSongs/u1:a')]);
    queue.add('u1', 'w2', [set('userSongs/u1:b'), set('userSongs/u1:a', { n: 2 })]);
    queue.add('u2', 'w3', [set('userSongs/u2:c')]);
    await Promise.all(['w1', 'w2', 'w3'].map((id) => queue.storedSeq(id)));
    queue.remove('w1');
    await queue.storedSeq('w2');
    await new Promise((resolve) => setTimeout(resolve, 10));
    await database.close();

    const restarted = await reopened();
    expect(restarted.commitsOf('u1').map((commit) => commit.writeId)).toEqual(['w2']);
    expect(restarted.commitsOf('u2').map((commit) => commit.writeId)).toEqual(['w3']);
    expect(restarted.writesTo('userSongs/u1:a', 'u1')).toEqual([{ op: 'set', path: 'userSongs/u1:a', data: { n: 2 } }]);
    expect(restarted.writesTo('userSongs/u1:a', 'u2')).toEqual([]);
    expect(restarted.pathsIn('userSongs', 'u1').sort()).toEqual(['userSongs/u1:a', 'userSongs/u1:b']);
  });

  it('orders writes to one path by the commits they belong to', () => {
    const queue = new PendingQueue(new LocalDatabase('queue-test'));
    queue.add('u1', 'w1', [set('queues/u1:a', { n: 1 })]);
    queue.add('u1', 'w2', [set('queues/u1:a', { n: 2 })]);
    expect(queue.writesTo('queues/u1:a', 'u1').map((write) => (write.op === 'delete' ? null : write.data.n))).toEqual([1, 2]);
  });

  it('adopts another window\'s commit at its stored position, once', async () => {
    const queue = new PendingQueue(new LocalDatabase('queue-test'));
    const first = queue.add('u1', 'w1', [set('userSongs/u1:a')]);
    await queue.storedSeq('w1');
    const mine = queue.add('u1', 'w3', [set('userSongs/u1:c')]);
    expect(queue.adopt({ seq: (first.seq ?? 0) + 1, writeId: 'w2', uid: 'u1', writes: [set('userSongs/u1:b')] })).toBe(true);
    expect(queue.adopt({ seq: 99, writeId: 'w2', uid: 'u1', writes: [] })).toBe(false);
    expect(queue.commitsOf('u1').map((commit) => commit.writeId)).toEqual(['w1', 'w2', mine.writeId]);
  });
});
