/**
 * The client of zorvane-server: accounts, the store-access component and callable functions,
 * created once for the interface from the build settings.
 */
import { config } from '../config';
import { AuthClient } from './auth/authClient';
import type { KeyValueStorage } from './auth/types';
import { FunctionsClient } from './functions';
import type { Fetch } from './http';
import { CloudStore } from './store/cloudStore';
import type { WebSocketFactory } from './store/connection';

export interface Cloud {
  auth: AuthClient;
  store: CloudStore;
  functions: FunctionsClient;
}

export interface CloudOptions {
  /** Address of zorvane-server. */
  address: string;
  /** Where the sign-in is kept (local storage by default). */
  storage?: KeyValueStorage;
  /** IndexedDB database of the store's cache and queue. */
  databaseName?: string;
  createSocket?: WebSocketFactory;
  fetch?: Fetch;
}

/** Creates a client; the interface uses the one `getCloud()` gives. */
export function createCloud({ address, storage, databaseName, createSocket, fetch }: CloudOptions): Cloud {
  const auth = new AuthClient({ address, storage, fetch });
  return {
    auth,
    store: new CloudStore({ address, identity: auth, databaseName, createSocket, fetch }),
    functions: new FunctionsClient({ address, identity: auth, fetch }),
  };
}

let current: Cloud | undefined;

/** The interface's client, created on first use. */
export function getCloud(): Cloud {
  current ??= createCloud({ address: config.cloudAddress });
  return current;
}

/** Replaces the interface's client (tests and benchmarks point it at their own server). */
export function setCloud(cloud: Cloud | undefined): void {
  current = cloud;
}

/** Closes a client: its connection, its timers and its cache. */
export async function closeCloud(cloud: Cloud): Promise<void> {
  cloud.auth.dispose();
  await cloud.store.terminate();
}

export { CloudError, isUnavailable } from './errors';
export type { AccountUser } from './auth/types';
export type {
  DocumentData,
  DocumentSnapshot,
  Filter,
  QuerySnapshot,
  SnapshotMetadata,
  WriteOperation,
} from './store/types';
