/** Clients of a test server as separate devices: own storage, own IndexedDB, `ws` as WebSocket. */
import WebSocket from 'ws';
import { createCloud, type Cloud } from '../index';
import { memoryStorage } from '../auth/sessionStore';
import type { KeyValueStorage } from '../auth/types';
import type { WebSocketLike } from '../store/connection';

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

/** A client of the server at `address` running on a device. */
export function cloudOn(address: string, device: TestDevice = newDevice()): Cloud {
  return createCloud({
    address,
    storage: device.storage,
    databaseName: device.databaseName,
    createSocket: (url) => new WebSocket(url) as unknown as WebSocketLike,
  });
}

let accounts = 0;

/** A fresh e-mail address for a test account. */
export function newEmail(): string {
  accounts += 1;
  return `user${accounts}-${process.pid}-${Date.now()}@example.org`;
}
