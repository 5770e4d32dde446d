/**
 * Starts the real zorvane-server for integration tests and benchmarks: a temporary data
 * directory, a free loopback port, stopped and restarted at will (on the same port and data, so
 * that clients reconnect to it). The binary comes from $ZORVANE_SERVER, else the default build.
 */
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const DEFAULT_BINARY = fileURLToPath(new URL('../../../../build/server/zorvane-server', import.meta.url));
const START_TIMEOUT_MS = 15_000;

/** The server binary; fails with a clear message when it is missing. */
export function serverBinary(): string {
  const binary = process.env.ZORVANE_SERVER ?? DEFAULT_BINARY;
  if (!existsSync(binary)) {
    throw new Error(
      `zorvane-server not found at ${binary}. Build it (cmake --build build --target zorvane-server) ` +
        'or set ZORVANE_SERVER to its path.',
    );
  }
  return binary;
}

export interface RunningServer {
  /** http://127.0.0.1:PORT */
  readonly address: string;
  readonly dataDir: string;
  /** Stops the process (SIGTERM) and waits for it to end. */
  stop(): Promise<void>;
  /** Starts it again on the same port and data directory. */
  restart(): Promise<void>;
  /** Runs `zorvane-server admin ...` on the data directory; gives its standard output. */
  admin(...args: string[]): string;
  /** Stops it and removes the data directory. */
  dispose(): Promise<void>;
}

export interface ServerOptions {
  /** A folder of web files the server serves (with its index.html for every other path). */
  webRoot?: string;
}

function launch(
  binary: string,
  dataDir: string,
  listen: string,
  { webRoot }: ServerOptions,
): Promise<{ child: ChildProcess; address: string }> {
  return new Promise((resolvePromise, reject) => {
    const args = ['--data-dir', dataDir, '--listen', listen, '--log-level', 'warning'];
    if (webRoot) args.push('--web-root', webRoot);
    const child = spawn(binary, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`zorvane-server did not start within ${START_TIMEOUT_MS} ms:\n${output}`));
    }, START_TIMEOUT_MS);
    const onData = (chunk: Buffer) => {
      output += chunk.toString();
      const match = /listening on (http:\/\/\S+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        child.stdout?.off('data', onData);
        resolvePromise({ child, address: match[1] });
      }
    };
    child.stdout?.on('data', onData);
    child.stderr?.on('data', (chunk: Buffer) => {
      output += chunk.toString();
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`zorvane-server ended with ${code} before listening:\n${output}`));
    });
  });
}

function ended(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolvePromise) => child.once('exit', () => resolvePromise()));
}

/** Starts a server on a free loopback port with a fresh data directory. */
export async function startServer(options: ServerOptions = {}): Promise<RunningServer> {
  const binary = serverBinary();
  const dataDir = mkdtempSync(join(tmpdir(), 'zorvane-test-'));
  let { child, address } = await launch(binary, dataDir, '127.0.0.1:0', options);
  const listen = address.replace(/^http:\/\//, '');
  return {
    address,
    dataDir,
    async stop() {
      child.kill('SIGTERM');
      await ended(child);
    },
    async restart() {
      ({ child } = await launch(binary, dataDir, listen, options));
    },
    admin(...args) {
      const result = spawnSync(binary, ['--data-dir', dataDir, 'admin', ...args], { encoding: 'utf8' });
      if (result.status !== 0) throw new Error(`zorvane-server admin ${args.join(' ')} failed: ${result.stderr}`);
      return result.stdout;
    },
    async dispose() {
      child.kill('SIGTERM');
      await ended(child);
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
