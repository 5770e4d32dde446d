// @vitest-environment node
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CloudError } from '../errors';
import { ScriptedSocket } from '../testing/scriptedSocket';
import { CommitPipeline, MAX_MESSAGE_BYTES } from './commitPipeline';
import { Connection } from './connection';
import { LocalDatabase } from './localDatabase';
import { PendingQueue } from './pendingQueue';

let socket: ScriptedSocket;
let pending: PendingQueue;
let pipeline: CommitPipeline;
let outcomes: string[];

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  outcomes = [];
  pending = new PendingQueue(new LocalDatabase('pipeline-test'));
  const connection = new Connection({
    url: 'ws://127.0.0.1:1/v1/store/listen',
    createSocket: () => (socket = new ScriptedSocket()),
    identity: { currentUid: () => 'u1', getIdToken: async () => 'token', onIdTokenChanged: () => () => {} },
    onOpen: () => pipeline.pump(),
    onMessage: () => {},
    onStateChange: () => {},
  });
  let messageId = 1;
  pipeline = new CommitPipeline({
    pending,
    connection,
    currentUid: () => 'u1',
    nextMessageId: () => messageId++,
    outcomes: {
      committed: (writeId, commitTime) => {
        pending.remove(writeId);
        outcomes.push(`${writeId} committed at ${commitTime}`);
      },
      rejected: (writeId, error: CloudError) => {
        pending.remove(writeId);
        outcomes.push(`${writeId} rejected: ${error.code}`);
      },
    },
  });
  pipeline.enable();
  connection.start();
  await vi.advanceTimersByTimeAsync(0);
  socket.open();
});

afterEach(() => {
  pipeline.stop();
  vi.useRealTimers();
});

const sentCommits = () => (socket.sent as { t: string; id: number; writeId: string }[]).filter((m) => m.t === 'commit');
const commitsSent = () => sentCommits().map((message) => message.writeId);
/** The message id of the commit sent last. */
const lastId = () => sentCommits().at(-1)?.id as number;

describe('CommitPipeline', () => {
  it('sends one commit at a time, in order, retrying a passing failure after a delay', async () => {
    for (const writeId of ['w1', 'w2', 'w3']) {
      pending.add('u1', writeId, [{ op: 'delete', path: `queues/u1:${writeId}` }]);
      pipeline.pump();
    }
    expect(commitsSent()).toEqual(['w1']);

    pipeline.handleCommitted(lastId(), 'T1');
    expect(commitsSent()).toEqual(['w1', 'w2']);
    pipeline.handleError(lastId(), { code: 'resource-exhausted', message: 'busy' });
    await vi.advanceTimersByTimeAsync(999);
    expect(commitsSent()).toEqual(['w1', 'w2']);
    await vi.advanceTimersByTimeAsync(1);
    expect(commitsSent()).toEqual(['w1', 'w2', 'w2']);

    pipeline.handleError(lastId(), { code: 'permission-denied', message: 'not yours' });
    expect(commitsSent()).toEqual(['w1', 'w2', 'w2', 'w3']);
    expect(pipeline.handleCommitted(99, 'T9')).toBe(false);
    pipeline.handleCommitted(lastId(), 'T3');
    expect(outcomes).toEqual(['w1 committed at T1', 'w2 rejected: permission-denied', 'w3 committed at T3']);
  });

  it('refuses a commit too large for one message instead of sending it', () => {
    pending.add('u1', 'huge', [{ op: 'set', path: 'userSongs/u1:a', data: { content: 'x'.repeat(MAX_MESSAGE_BYTES) } }]);
    pending.add('u1', 'small', [{ op: 'delete', path: 'queues/u1:a' }]);
    pipeline.pump();
    expect(outcomes).toEqual(['huge rejected: invalid-argument']);
    expect(commitsSent()).toEqual(['small']);
  });
});
