/** Helpers for integration tests: collecting listener results and watching the server directly. */
import WebSocket from 'ws';
import { expect } from 'vitest';
import type { WireChange } from '../store/wire';

/** Collects what a listener reports; `next` is its observer. */
export function collector<Result>() {
  const results: Result[] = [];
  return {
    results,
    next: (result: Result) => void results.push(result),
    /** Waits until a result satisfies the check, and gives it. */
    async until(check: (result: Result) => boolean, timeout = 10_000): Promise<Result> {
      await expect.poll(() => results.some(check), { timeout }).toBe(true);
      return results.find(check) as Result;
    },
    /** Waits until the latest result satisfies the check, and gives it. */
    async latest(check: (result: Result) => boolean, timeout = 10_000): Promise<Result> {
      await expect.poll(() => results.length > 0 && check(results[results.length - 1]), { timeout }).toBe(true);
      return results[results.length - 1];
    },
  };
}

/**
 * Listens to a query over a raw WebSocket, as the server sends it: one snapshot per commit that
 * changed the result. Gives the later (non-initial) snapshots' changes.
 */
export async function watchQuery(address: string, idToken: string, collection: string, where?: unknown) {
  const socket = new WebSocket(`${address.replace(/^http/, 'ws')}/v1/store/listen`);
  const snapshots: WireChange[][] = [];
  let initial = false;
  socket.on('message', (data) => {
    const message = JSON.parse(String(data));
    if (message.t !== 'snapshot') return;
    if (message.initial) initial = true;
    else snapshots.push(message.changes);
  });
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  socket.send(JSON.stringify({ t: 'auth', idToken }));
  socket.send(JSON.stringify({ t: 'listen', id: 1, collection, where }));
  await expect.poll(() => initial).toBe(true);
  return { snapshots, close: () => socket.close() };
}

export const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
