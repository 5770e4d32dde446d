/**
 * The IndexedDB database behind the store client: the documents seen ("documents", keyed by
 * path, indexed by collection) and the commits not yet confirmed ("pendingWrites", in the order
 * they were made). Every window of one origin opens the same database.
 */
import type { DocumentData } from './types';
import type { WireWrite } from './wire';

const VERSION = 1;
const DOCUMENTS = 'documents';
const PENDING = 'pendingWrites';
const BY_COLLECTION = 'collection';

/** A document as last known from the server; `data` null means it is known not to exist. */
export interface CachedDocument {
  path: string;
  collection: string;
  id: string;
  data: DocumentData | null;
  /** The server's version of this state; null when the server gave none. */
  updateTime: string | null;
}

/** A commit made on this device and not yet confirmed by the server. */
export interface StoredCommit {
  /** Position in the queue, assigned when stored. */
  seq?: number;
  writeId: string;
  /** The user who made it; it is sent only while that user is signed in. */
  uid: string | null;
  writes: WireWrite[];
}

function requestResult<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function transactionDone(transaction: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error ?? new Error('The transaction was aborted.'));
  });
}

export class LocalDatabase {
  private connection: Promise<IDBDatabase> | undefined;

  constructor(readonly name: string) {}

  /** Every cached document of a collection. */
  async documentsOf(collection: string): Promise<CachedDocument[]> {
    const db = await this.database();
    const index = db.transaction(DOCUMENTS, 'readonly').objectStore(DOCUMENTS).index(BY_COLLECTION);
    return requestResult(index.getAll(collection) as IDBRequest<CachedDocument[]>);
  }

  /** One cached document, or undefined. */
  async document(path: string): Promise<CachedDocument | undefined> {
    const db = await this.database();
    return requestResult(db.transaction(DOCUMENTS, 'readonly').objectStore(DOCUMENTS).get(path));
  }

  /** Stores documents in one transaction. */
  async writeDocuments(documents: Iterable<CachedDocument>): Promise<void> {
    const db = await this.database();
    const transaction = db.transaction(DOCUMENTS, 'readwrite');
    const store = transaction.objectStore(DOCUMENTS);
    for (const document of documents) store.put(document);
    return transactionDone(transaction);
  }

  /** Every stored commit, in queue order. */
  async commits(): Promise<StoredCommit[]> {
    const db = await this.database();
    return requestResult(db.transaction(PENDING, 'readonly').objectStore(PENDING).getAll() as IDBRequest<StoredCommit[]>);
  }

  /** Appends a commit to the queue and gives its position. */
  async addCommit(commit: StoredCommit): Promise<number> {
    const db = await this.database();
    const transaction = db.transaction(PENDING, 'readwrite');
    const key = requestResult(transaction.objectStore(PENDING).add(commit));
    await transactionDone(transaction);
    return (await key) as number;
  }

  async removeCommit(seq: number): Promise<void> {
    const db = await this.database();
    const transaction = db.transaction(PENDING, 'readwrite');
    transaction.objectStore(PENDING).delete(seq);
    return transactionDone(transaction);
  }

  /** Closes the connection; the next use opens it again. */
  async close(): Promise<void> {
    const connection = this.connection;
    this.connection = undefined;
    if (connection) (await connection.catch(() => undefined))?.close();
  }

  private database(): Promise<IDBDatabase> {
    if (!this.connection) {
      const request = indexedDB.open(this.name, VERSION);
      request.onupgradeneeded = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains(DOCUMENTS)) {
          db.createObjectStore(DOCUMENTS, { keyPath: 'path' }).createIndex(BY_COLLECTION, 'collection');
        }
        if (!db.objectStoreNames.contains(PENDING)) {
          db.createObjectStore(PENDING, { keyPath: 'seq', autoIncrement: true });
        }
      };
      const opening = requestResult(request);
      this.connection = opening;
      opening.then(
        (db) => {
          const forget = () => {
            if (this.connection === opening) this.connection = undefined;
          };
          db.onclose = forget;
          db.onversionchange = () => {
            db.close();
            forget();
          };
        },
        () => {
          if (this.connection === opening) this.connection = undefined;
        },
      );
    }
    return this.connection;
  }
}
