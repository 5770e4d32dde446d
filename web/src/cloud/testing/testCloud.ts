/** Clients of a test server as separate devices: own storage, own IndexedDB, `ws` as WebSocket. */
import WebSocket from 'ws';
import { afterAll, afterEach, beforeAll } from 'vitest';
import { closeCloud, createCloud, type Cloud } from '../index';
import { memoryStorage } from '../auth/sessionStore';
import type { KeyValueStorage } from '../auth/types';
import type { WebSocketFactory, WebSocketLike } from '../store/connection';
import { startServer, type RunningServer } from './zorvaneServer';

let devices = 0;

export interface TestDevice {
  /** Its IndexedDB database (reused to reopen the same device). */
  databaseName: string;
  /** Its kept sign-in (reused to reopen the same device). */
  storage: KeyValueStorage;
}

/** A new device with nothing stored yet. */
export function newDevice(): TestDevice {
  devices += 1;
  return { databaseName: `device-${process.pid}-${devices}-${Date.now()}`, storage: memoryStorage() };
}

/** Opens a real WebSocket (the `ws` package). */
export function realSocket(url: string): WebSocketLike {
  return new WebSocket(url) as unknown as WebSocketLike;
}

/** A client of the server at `address` running on a device. */
export function cloudOn(address: string, device: TestDevice = newDevice(), createSocket: WebSocketFactory = realSocket): Cloud {
  return createCloud({ address, storage: device.storage, databaseName: device.databaseName, createSocket });
}

let accounts = 0;

/** A fresh e-mail address for a test account. */
export function newEmail(): string {
  accounts += 1;
  return `user${accounts}-${process.pid}-${Date.now()}@example.org`;
}

/**
 * Starts one real server for a test file and gives clients of it; every client opened in a test
 * is closed after that test, and the server after the file.
 */
export function useTestServer() {
  let server: RunningServer | undefined;
  const clouds: Cloud[] = [];
  beforeAll(async () => {
    server = await startServer();
  });
  afterAll(async () => {
    await server?.dispose();
  });
  afterEach(async () => {
    await Promise.all(clouds.splice(0).map(closeCloud));
  });
  return {
    get server(): RunningServer {
      if (!server) throw new Error('The test server has not started.');
      return server;
    },
    /** A client of the server on a device (a new one by default). */
    open(device?: TestDevice, createSocket?: WebSocketFactory): Cloud {
      const cloud = cloudOn(this.server.address, device, createSocket);
      clouds.push(cloud);
      return cloud;
    },
  };
}
