/**
 * The documents seen from the server, in memory and persisted to IndexedDB.
 *
 * Each collection is read from IndexedDB once, on first use; afterwards memory is the truth.
 * Changes are appended to the journal in batches, and folded into the collection's snapshot once
 * enough have gathered, so that the next start reads one value per collection. A state never
 * replaces a newer one (versions are the server's update times, comparable as texts), and a
 * document that left the server's answers is kept as a marker with its time, so that an older
 * answer cannot bring it back.
 */
import { jsonEqual } from './jsonValue';
import { isNewer, keepNewer, type CachedDocument, type LocalDatabase } from './localDatabase';
import { parseDocumentPath } from './paths';
import type { DocumentData } from './types';

/** A collection's journal is folded into its snapshot once it holds this many entries... */
const COMPACT_AFTER_ENTRIES = 100;
/** ...and no change came for this long. */
const COMPACT_WHEN_IDLE_MS = 2000;

/** Documents stored per IndexedDB transaction. */
const DOCUMENTS_PER_WRITE = 250;

export class DocumentCache {
  private readonly collections = new Map<string, Map<string, CachedDocument>>();
  /** Every document in memory by path, for lookups without parsing the path. */
  private readonly byPath = new Map<string, CachedDocument>();
  private readonly loads = new Map<string, Promise<void>>();
  private readonly journalSizes = new Map<string, number>();
  private readonly compactTimers = new Map<string, ReturnType<typeof setTimeout>>();
  private unsaved = new Map<string, CachedDocument>();
  private saveTimer: ReturnType<typeof setTimeout> | undefined;
  private saving: Promise<void> = Promise.resolve();

  constructor(private readonly database: LocalDatabase) {}

  /** Reads a collection's cached documents into memory (once). */
  loadCollection(collection: string): Promise<void> {
    let load = this.loads.get(collection);
    if (!load) {
      load = this.database.documentsOf(collection).then(
        ({ snapshot, journal }) => {
          const stored = new Map<string, CachedDocument>();
          for (const document of [...snapshot, ...journal]) keepNewer(stored, document);
          // Memory is never older than IndexedDB: what is already in memory stays.
          for (const [path, document] of stored) if (!this.byPath.has(path)) this.remember(document);
          this.countJournalEntries(collection, journal.length);
        },
        (error) => {
          console.warn(`Reading the cached "${collection}" documents failed:`, error);
        },
      );
      this.loads.set(collection, load);
    }
    return load;
  }

  /** Reads the cached documents of a document's collection into memory (once). */
  loadDocument(path: string): Promise<void> {
    return this.loadCollection(parseDocumentPath(path).collection);
  }

  /** The known state of a document: its data, null when known missing, undefined when unknown. */
  data(path: string): DocumentData | null | undefined {
    return this.get(path)?.data;
  }

  get(path: string): CachedDocument | undefined {
    return this.byPath.get(path);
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
    if (existing && isNewer(existing.updateTime, updateTime)) return false;
    const dataChanged = !existing || !jsonEqual(existing.data, data);
    if (!dataChanged && existing.updateTime === updateTime) return false;
    const { collection, id } = parseDocumentPath(path);
    const document: CachedDocument = { path, collection, id, data, updateTime };
    this.remember(document);
    this.unsaved.set(path, document);
    this.saveTimer ??= setTimeout(() => {
      this.saveTimer = undefined;
      this.writeUnsaved();
    }, 0);
    return dataChanged;
  }

  /** Writes every change so far to IndexedDB and folds the journals into their snapshots. */
  async flush(): Promise<void> {
    clearTimeout(this.saveTimer);
    this.saveTimer = undefined;
    this.writeUnsaved();
    for (const [collection, size] of this.journalSizes) if (size > 0) this.compact(collection);
    await this.saving;
  }

  private remember(document: CachedDocument): void {
    let documents = this.collections.get(document.collection);
    if (!documents) {
      documents = new Map();
      this.collections.set(document.collection, documents);
    }
    documents.set(document.path, document);
    this.byPath.set(document.path, document);
  }

  private writeUnsaved(): void {
    if (this.unsaved.size === 0) return;
    const batch = [...this.unsaved.values()];
    this.unsaved = new Map();
    // Storing a document costs the page a structured clone: a whole library in one go would
    // keep the page from drawing it for half a second, so it goes in parts, a task each.
    for (let start = 0; start < batch.length; start += DOCUMENTS_PER_WRITE) {
      const part = batch.slice(start, start + DOCUMENTS_PER_WRITE);
      this.queue(() => this.database.writeDocuments(part), 'Saving documents to the device cache failed:');
    }
    const perCollection = new Map<string, number>();
    for (const document of batch) {
      perCollection.set(document.collection, (perCollection.get(document.collection) ?? 0) + 1);
    }
    for (const [collection, count] of perCollection) this.countJournalEntries(collection, count);
  }

  private countJournalEntries(collection: string, added: number): void {
    const size = (this.journalSizes.get(collection) ?? 0) + added;
    this.journalSizes.set(collection, size);
    if (size < COMPACT_AFTER_ENTRIES) return;
    clearTimeout(this.compactTimers.get(collection));
    this.compactTimers.set(
      collection,
      setTimeout(() => this.compact(collection), COMPACT_WHEN_IDLE_MS),
    );
  }

  /** Folds everything journaled so far (the compaction runs after the queued writes). */
  private compact(collection: string): void {
    clearTimeout(this.compactTimers.get(collection));
    this.compactTimers.delete(collection);
    this.journalSizes.set(collection, 0);
    this.queue(() => this.database.compact(collection), 'Compacting the device cache failed:');
  }

  /** Runs IndexedDB work one after another; the cache only speeds up the next start. */
  private queue(work: () => Promise<void>, failure: string): void {
    this.saving = this.saving.then(work).catch((error) => console.warn(failure, error));
  }
}
