/**
 * The IndexedDB database behind the store client. Every window of one origin opens the same one.
 *
 * - "snapshots": per collection, one JSON text of every document cached. One large value reads
 *   far faster than thousands of small ones, so a start with a warm cache costs one read.
 * - "documents": the journal of document states written since the collection's snapshot (keyed
 *   by path, indexed by collection). Compaction folds it into the snapshot.
 * - "pendingWrites": the commits not yet confirmed, in the order they were made.
 */
import type { DocumentData } from './types';
import type { WireWrite } from './wire';

const VERSION = 2;
const SNAPSHOTS = 'snapshots';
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

/** A collection's snapshot as stored: one JSON text of [id, data, updateTime] triples. */
interface SnapshotRecord {
  collection: string;
  json: string;
}

/** True when `a` is a later version than `b` (a state without a version is never later). */
export function isNewer(a: string | null, b: string | null): boolean {
  return a !== null && b !== null && a > b;
}

/** Puts a document state into `byPath` unless that already holds a newer state of it. */
export function keepNewer(byPath: Map<string, CachedDocument>, document: CachedDocument): void {
  const kept = byPath.get(document.path);
  if (!kept || !isNewer(kept.updateTime, document.updateTime)) byPath.set(document.path, document);
}

function parseSnapshot(collection: string, record: SnapshotRecord | undefined): CachedDocument[] {
  if (!record) return [];
  try {
    const triples = JSON.parse(record.json) as [string, DocumentData | null, string | null][];
    return triples.map(([id, data, updateTime]) => ({ path: `${collection}/${id}`, collection, id, data, updateTime }));
  } catch {
    // An unreadable snapshot only costs the cache: the server brings the documents again.
    return [];
  }
}

function serializeSnapshot(collection: string, documents: Iterable<CachedDocument>): SnapshotRecord {
  const triples = [...documents].map((doc) => [doc.id, doc.data, doc.updateTime]);
  return { collection, json: JSON.stringify(triples) };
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

  /** Every cached document of a collection: its snapshot, then the journal written since. */
  async documentsOf(collection: string): Promise<{ snapshot: CachedDocument[]; journal: CachedDocument[] }> {
    const db = await this.database();
    const transaction = db.transaction([SNAPSHOTS, DOCUMENTS], 'readonly');
    const snapshot = requestResult<SnapshotRecord | undefined>(transaction.objectStore(SNAPSHOTS).get(collection));
    const journal = requestResult(
      transaction.objectStore(DOCUMENTS).index(BY_COLLECTION).getAll(collection) as IDBRequest<CachedDocument[]>,
    );
    return { snapshot: parseSnapshot(collection, await snapshot), journal: await journal };
  }

  /** Appends document states to the journal in one transaction. */
  async writeDocuments(documents: Iterable<CachedDocument>): Promise<void> {
    const db = await this.database();
    const transaction = db.transaction(DOCUMENTS, 'readwrite');
    const store = transaction.objectStore(DOCUMENTS);
    for (const document of documents) store.put(document);
    return transactionDone(transaction);
  }

  /**
   * Folds a collection's journal into its snapshot, in one transaction so that windows writing
   * at the same time lose nothing: of two states of a document the newer one stays.
   */
  async compact(collection: string): Promise<void> {
    const db = await this.database();
    const transaction = db.transaction([SNAPSHOTS, DOCUMENTS], 'readwrite');
    const snapshots = transaction.objectStore(SNAPSHOTS);
    const journalStore = transaction.objectStore(DOCUMENTS);
    // Callbacks, not awaits: the transaction must stay active between the reads and the writes.
    const snapshotRequest = snapshots.get(collection);
    snapshotRequest.onsuccess = () => {
      const journalRequest = journalStore.index(BY_COLLECTION).getAll(collection);
      journalRequest.onsuccess = () => {
        const merged = new Map(parseSnapshot(collection, snapshotRequest.result).map((doc) => [doc.path, doc]));
        for (const entry of journalRequest.result as CachedDocument[]) {
          keepNewer(merged, entry);
          journalStore.delete(entry.path);
        }
        snapshots.put(serializeSnapshot(collection, merged.values()));
      };
    };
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
        if (!db.objectStoreNames.contains(SNAPSHOTS)) db.createObjectStore(SNAPSHOTS, { keyPath: 'collection' });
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
