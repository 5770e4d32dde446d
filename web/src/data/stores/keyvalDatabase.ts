/**
 * The IndexedDB database "keyval-store" with its object store "keyval", where the persisted
 * interface stores keep their saved fields.
 *
 * The connection is opened on first use and kept; when the browser closes it, the next use opens
 * it again. A database that exists without the object store is upgraded to create it.
 */
import type { UseStore } from 'idb-keyval';

export const KEYVAL_DATABASE = 'keyval-store';
export const KEYVAL_STORE = 'keyval';

function requestResult<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function openDatabase(name: string, storeName: string, version?: number): Promise<IDBDatabase> {
  const request = version === undefined ? indexedDB.open(name) : indexedDB.open(name, version);
  request.onupgradeneeded = () => {
    if (!request.result.objectStoreNames.contains(storeName)) {
      request.result.createObjectStore(storeName);
    }
  };
  return requestResult(request);
}

async function openWithStore(name: string, storeName: string): Promise<IDBDatabase> {
  const db = await openDatabase(name, storeName);
  if (db.objectStoreNames.contains(storeName)) return db;
  const nextVersion = db.version + 1;
  db.close();
  return openDatabase(name, storeName, nextVersion);
}

/** An idb-keyval store over one object store that reopens its connection when it was closed. */
export function createKeyvalStore(name = KEYVAL_DATABASE, storeName = KEYVAL_STORE): UseStore {
  let connection: Promise<IDBDatabase> | undefined;
  const database = (): Promise<IDBDatabase> => {
    if (!connection) {
      const opening = openWithStore(name, storeName);
      connection = opening;
      opening.then(
        (db) => {
          const forget = () => {
            if (connection === opening) connection = undefined;
          };
          db.onclose = forget;
          // Another page asking for a newer version: let it proceed and reopen later.
          db.onversionchange = () => {
            db.close();
            forget();
          };
        },
        () => {
          if (connection === opening) connection = undefined;
        },
      );
    }
    return connection;
  };
  return (mode, callback) =>
    database().then((db) => callback(db.transaction(storeName, mode).objectStore(storeName)));
}
