import { afterEach, describe, expect, test, vi } from 'vitest';
import { invoke, isHostPresent, listen, type InjectedHostBridge } from './hostBridge';

/** A stand-in for the injected object that records commands and can fire callbacks. */
function installFakeHost(answer: (command: string, args: Record<string, unknown>) => unknown) {
  const callbacks = new Map<number, (message: unknown) => void>();
  let nextId = 1;
  const calls: Array<[string, Record<string, unknown>]> = [];
  const host: InjectedHostBridge = {
    invoke: async (command, args) => {
      calls.push([command, args]);
      return answer(command, args);
    },
    registerCallback: (callback) => {
      callbacks.set(nextId, callback);
      return nextId++;
    },
    unregisterCallback: (id) => void callbacks.delete(id),
  };
  window.__ZORVANE_HOST__ = host;
  return { calls, callbacks };
}

afterEach(() => {
  delete window.__ZORVANE_HOST__;
});

describe('outside the host', () => {
  test('reports no host, rejects commands and ignores listeners', async () => {
    expect(isHostPresent()).toBe(false);
    await expect(invoke('plugin:process|restart')).rejects.toThrow('needs the desktop host');
    const unlisten = listen('deep-link://new-url', () => {});
    expect(() => unlisten()).not.toThrow();
  });
});

describe('inside the host', () => {
  test('passes commands through and turns refusals into errors', async () => {
    const { calls } = installFakeHost((command) => {
      if (command === 'plugin:window|close') return Promise.reject('not allowed');
      return 'done';
    });
    expect(isHostPresent()).toBe(true);
    await expect(invoke('plugin:opener|open_url', { url: 'https://x.test/' })).resolves.toBe('done');
    await expect(invoke('plugin:window|close')).rejects.toThrow('not allowed');
    expect(calls[0]).toEqual(['plugin:opener|open_url', { url: 'https://x.test/' }]);
  });

  test('delivers events until unlistened, then unregisters on the host', async () => {
    const { calls, callbacks } = installFakeHost((command) =>
      command === 'plugin:event|listen' ? 7 : null,
    );
    const received: unknown[] = [];
    const unlisten = listen<string[]>('deep-link://new-url', (e) => received.push(e.payload));
    expect(calls[0]).toEqual([
      'plugin:event|listen',
      { event: 'deep-link://new-url', target: { kind: 'Any' }, handler: 1 },
    ]);

    callbacks.get(1)!({ event: 'deep-link://new-url', id: 7, payload: ['zorvane://login/abc'] });
    expect(received).toEqual([['zorvane://login/abc']]);

    unlisten();
    unlisten();
    expect(callbacks.size).toBe(0);
    await vi.waitFor(() =>
      expect(calls).toContainEqual(['plugin:event|unlisten', { event: 'deep-link://new-url', eventId: 7 }]),
    );
    expect(calls.filter(([c]) => c === 'plugin:event|unlisten')).toHaveLength(1);
  });

  test('drops the local callback when the host refuses the registration', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { callbacks } = installFakeHost(() => Promise.reject(new Error('refused')));
    listen('some-event', () => {});
    await vi.waitFor(() => expect(callbacks.size).toBe(0));
    expect(errors).toHaveBeenCalled();
    errors.mockRestore();
  });
});
