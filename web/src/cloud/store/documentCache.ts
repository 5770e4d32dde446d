/**
 * The documents seen from the server, in memory and persisted to IndexedDB.
 *
 * Each collection is read from IndexedDB once, on first use; afterwards memory is the truth and
 * changes are written back in batches. A state never replaces a newer one (versions are the
 * server's update times, comparable as texts), and a document that left the server's answers is
 * kept as a marker with its time, so that an older answer cannot bring it back.
 */
import { jsonEqual } from './jsonValue';
import type { CachedDocument, LocalDatabase } from './localDatabase';
import { parseDocumentPath } from './paths';
import type { DocumentData } from './types';

function isOlder(incoming: string | null, existing: string | null): boolean {
  return incoming !== null && existing !== null && incoming < existing;
}

export class DocumentCache {
  private readonly collections = new Map<string, Map<string, CachedDocument>>();
  private readonly collectionLoads = new Map<string, Promise<void>>();
  private readonly documentLoads = new Map<string, Promise<void>>();
  private unsaved = new Map<string, CachedDocument>();
  private saveTimer: ReturnType<typeof setTimeout> | undefined;
  private saving: Promise<void> = Promise.resolve();

  constructor(private readonly database: LocalDatabase) {}

  /** Reads a collection's cached documents into memory (once). */
  loadCollection(collection: string): Promise<void> {
    let load = this.collectionLoads.get(collection);
    if (!load) {
      load = this.database.documentsOf(collection).then(
        (documents) => {
          for (const document of documents) this.adoptStored(document);
        },
        (error) => {
          console.warn(`Reading the cached "${collection}" documents failed:`, error);
        },
      );
      this.collectionLoads.set(collection, load);
    }
    return load;
  }

  /** Reads one cached document into memory (once). */
  loadDocument(path: string): Promise<void> {
    const collectionLoad = this.collectionLoads.get(parseDocumentPath(path).collection);
    if (collectionLoad) return collectionLoad;
    let load = this.documentLoads.get(path);
    if (!load) {
      load = this.database.document(path).then(
        (document) => {
          if (document) this.adoptStored(document);
        },
        (error) => {
          console.warn(`Reading the cached document ${path} failed:`, error);
        },
      );
      this.documentLoads.set(path, load);
    }
    return load;
  }

  /** The known state of a document: its data, null when known missing, undefined when unknown. */
  data(path: string): DocumentData | null | undefined {
    return this.get(path)?.data;
  }

  get(path: string): CachedDocument | undefined {
    return this.collections.get(parseDocumentPath(path).collection)?.get(path);
  }

  /** The paths of every document in memory for a collection, markers of missing ones included. */
  pathsOf(collection: string): IterableIterator<string> {
    return (this.collections.get(collection) ?? new Map<string, CachedDocument>()).keys();
  }

  /**
   * Takes a state from the server unless the cache holds a newer one. Answers whether the
   * document's data changed.
   */
  put(path: string, data: DocumentData | null, updateTime: string | null): boolean {
    const existing = this.get(path);
    if (existing && isOlder(updateTime, existing.updateTime)) return false;
    const dataChanged = !existing || !jsonEqual(existing.data, data);
    if (!dataChanged && existing.updateTime === updateTime) return false;
    const { collection, id } = parseDocumentPath(path);
    this.store({ path, collection, id, data, updateTime });
    return dataChanged;
  }

  /** Waits until every change so far is written to IndexedDB. */
  async flush(): Promise<void> {
    clearTimeout(this.saveTimer);
    this.saveTimer = undefined;
    this.writeUnsaved();
    await this.saving;
  }

  private adoptStored(document: CachedDocument): void {
    // Memory is never older than IndexedDB: what is already in memory stays.
    const documents = this.memoryOf(document.collection);
    if (!documents.has(document.path)) documents.set(document.path, document);
  }

  private memoryOf(collection: string): Map<string, CachedDocument> {
    let documents = this.collections.get(collection);
    if (!documents) {
      documents = new Map();
      this.collections.set(collection, documents);
    }
    return documents;
  }

  private store(document: CachedDocument): void {
    this.memoryOf(document.collection).set(document.path, document);
    this.unsaved.set(document.path, document);
    this.saveTimer ??= setTimeout(() => {
      this.saveTimer = undefined;
      this.writeUnsaved();
    }, 0);
  }

  private writeUnsaved(): void {
    if (this.unsaved.size === 0) return;
    const batch = this.unsaved;
    this.unsaved = new Map();
    this.saving = this.saving
      .then(() => this.database.writeDocuments(batch.values()))
      .catch((error) => {
        // The cache only speeds up the next start; the server keeps the documents.
        console.warn('Saving documents to the device cache failed:', error);
      });
  }
}
