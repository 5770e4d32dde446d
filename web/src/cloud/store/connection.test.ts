// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { StoreIdentity } from '../auth/types';
import { ScriptedSocket } from '../testing/scriptedSocket';
import { Connection, type ConnectionState } from './connection';
import type { ServerMessage } from './wire';

function identity(uid: string | null, token: () => Promise<string | null>) {
  const getIdToken = vi.fn((force?: boolean) => {
    void force;
    return token();
  });
  const value: StoreIdentity = { currentUid: () => uid, getIdToken, onIdTokenChanged: () => () => {} };
  return { value, getIdToken };
}

function setUp(who: ReturnType<typeof identity>) {
  const sockets: ScriptedSocket[] = [];
  const states: ConnectionState[] = [];
  const opened: (string | null)[] = [];
  const messages: ServerMessage[] = [];
  const connection = new Connection({
    url: 'ws://127.0.0.1:1/v1/store/listen',
    createSocket: () => {
      const socket = new ScriptedSocket();
      sockets.push(socket);
      return socket;
    },
    identity: who.value,
    onOpen: (uid) => opened.push(uid),
    onMessage: (message) => messages.push(message),
    onStateChange: (state) => states.push(state),
  });
  return { connection, sockets, states, opened, messages };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(Math, 'random').mockReturnValue(0.5);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('Connection', () => {
  it('signs in first, then reports itself open for that user', async () => {
    const setup = setUp(identity('u1', async () => 'token-1'));
    setup.connection.start();
    await vi.advanceTimersByTimeAsync(0);
    setup.sockets[0].open();
    expect(setup.sockets[0].sent[0]).toEqual({ t: 'auth', idToken: 'token-1' });
    expect(setup.opened).toEqual(['u1']);
    expect(setup.connection.uid).toBe('u1');
    expect(setup.connection.send({ t: 'ping' })).toBe(true);
    setup.sockets[0].receive({ t: 'snapshot', id: 1, initial: true, changes: [] });
    setup.sockets[0].receive({ t: 'pong' });
    expect(setup.messages).toEqual([{ t: 'snapshot', id: 1, initial: true, changes: [] }]);
  });

  it('opens no connection for a signed-in user without a token, and retries with growing delays', async () => {
    let token: string | null = null;
    const who = identity('u1', async () => token);
    const setup = setUp(who);
    setup.connection.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(setup.sockets).toHaveLength(0);
    expect(setup.connection.state).toBe('waiting');
    await vi.advanceTimersByTimeAsync(250);
    await vi.advanceTimersByTimeAsync(500);
    expect(who.getIdToken).toHaveBeenCalledTimes(3);
    await vi.advanceTimersByTimeAsync(999);
    expect(who.getIdToken).toHaveBeenCalledTimes(3);
    token = 'token-1';
    await vi.advanceTimersByTimeAsync(1);
    expect(setup.sockets).toHaveLength(1);
  });

  it('renews the token after the server refused it, and reconnects after a drop', async () => {
    const who = identity('u1', async () => 'token');
    const setup = setUp(who);
    setup.connection.start();
    await vi.advanceTimersByTimeAsync(0);
    setup.sockets[0].open();
    setup.sockets[0].drop(4401);
    expect(setup.connection.state).toBe('waiting');
    expect(setup.connection.send({ t: 'ping' })).toBe(false);
    await vi.advanceTimersByTimeAsync(250);
    expect(who.getIdToken).toHaveBeenLastCalledWith(true);
    setup.sockets[1].open();
    setup.sockets[1].drop();
    await vi.advanceTimersByTimeAsync(100);
    setup.connection.retryNow();
    await vi.advanceTimersByTimeAsync(0);
    expect(setup.sockets).toHaveLength(3);
    expect(who.getIdToken).toHaveBeenLastCalledWith(false);
    expect(setup.states).toEqual(['connecting', 'open', 'waiting', 'connecting', 'open', 'waiting', 'connecting']);
  });

  it('closes a silent connection and opens a new one', async () => {
    const setup = setUp(identity(null, async () => null));
    setup.connection.start();
    await vi.advanceTimersByTimeAsync(0);
    setup.sockets[0].open();
    expect(setup.sockets[0].sent).toEqual([]);
    expect(setup.opened).toEqual([null]);
    await vi.advanceTimersByTimeAsync(40_000);
    expect(setup.sockets[0].sent).toEqual([{ t: 'ping' }, { t: 'ping' }]);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(setup.sockets[0].closedWith).toBeDefined();
    await vi.advanceTimersByTimeAsync(250);
    expect(setup.sockets).toHaveLength(2);
  });
});
