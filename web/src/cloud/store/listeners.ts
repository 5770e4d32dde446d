/**
 * Listener state: what each listener currently shows, kept up to date one document at a time,
 * and whether that changed since it last reported.
 */
import { matchesFilter } from './filter';
import { jsonEqual } from './jsonValue';
import { parseDocumentPath } from './paths';
import type { DocumentState } from './viewMerge';
import type { DocumentSnapshot, Filter, ListenerObserver, QuerySnapshot, SnapshotMetadata } from './types';

/** The device's view of documents that listeners show. */
export interface LocalView {
  /** The document's local state and whether unconfirmed writes shaped it. */
  resolve(path: string): { data: DocumentState; hasPendingWrites: boolean };
  /** Every path of a collection the device knows something about. */
  candidatePaths(collection: string): Iterable<string>;
}

abstract class BaseListener<Result> {
  /** Id of the listener on the current connection, while it is registered there. */
  wireId: number | undefined;
  /** The server's initial answer arrived on the current connection. */
  synced = false;
  /** The paths the server currently counts in this listener's result. */
  serverPaths = new Set<string>();
  /** A listen that failed for good is not sent again. */
  failed = false;
  /** Reported at least once. */
  delivered = false;
  protected changed = false;

  constructor(
    readonly callbackId: number,
    readonly collection: string,
    private readonly observer: ListenerObserver<Result>,
  ) {}

  get fromCache(): boolean {
    return !this.synced;
  }

  /** Marks whether the server's answer is current; answers whether that changed the result. */
  setSynced(synced: boolean, view: LocalView): boolean {
    if (this.synced === synced) return false;
    this.synced = synced;
    this.rebuild(view, true);
    this.changed = true;
    return true;
  }

  /** Reports the result when it changed (or was never reported). */
  deliver(): void {
    if (this.delivered && !this.changed) return;
    this.delivered = true;
    this.changed = false;
    try {
      this.observer.next(this.result());
    } catch (error) {
      console.error('A store listener failed:', error);
    }
  }

  fail(error: Error): void {
    this.failed = true;
    try {
      this.observer.error?.(error);
    } catch (callbackError) {
      console.error('A store listener failed:', callbackError);
    }
  }

  protected metadata(hasPendingWrites: boolean): SnapshotMetadata {
    return { hasPendingWrites, fromCache: this.fromCache };
  }

  protected snapshot(path: string, data: DocumentSnapshot['data'], hasPendingWrites: boolean): DocumentSnapshot {
    return { id: parseDocumentPath(path).id, path, data, metadata: this.metadata(hasPendingWrites) };
  }

  protected sameSnapshot(previous: DocumentSnapshot | undefined, data: DocumentSnapshot['data'], hasPendingWrites: boolean) {
    return (
      previous !== undefined &&
      previous.metadata.hasPendingWrites === hasPendingWrites &&
      previous.metadata.fromCache === this.fromCache &&
      jsonEqual(previous.data, data)
    );
  }

  /** Whether the local view holds anything to show before the server answers. */
  abstract hasLocalResult(): boolean;
  /** Recomputes one document; answers whether the result changed. */
  abstract refresh(path: string, view: LocalView): boolean;
  /** Recomputes everything; `force` makes new snapshots even for unchanged documents. */
  abstract rebuild(view: LocalView, force?: boolean): boolean;
  /** Whether a document belongs to what this listener watches (its path or its filter). */
  abstract watches(path: string, data: DocumentState): boolean;
  abstract result(): Result;
}

/** A listener to the documents of a collection that match a filter. */
export class QueryListener extends BaseListener<QuerySnapshot> {
  private readonly results = new Map<string, DocumentSnapshot>();
  private pendingCount = 0;
  private docs: DocumentSnapshot[] | null = null;

  constructor(
    callbackId: number,
    collection: string,
    readonly filter: Filter | null,
    observer: ListenerObserver<QuerySnapshot>,
  ) {
    super(callbackId, collection, observer);
  }

  hasLocalResult(): boolean {
    return this.results.size > 0;
  }

  watches(path: string, data: DocumentState): boolean {
    return parseDocumentPath(path).collection === this.collection && !!data && matchesFilter(data, this.filter);
  }

  refresh(path: string, view: LocalView, force = false): boolean {
    const { data, hasPendingWrites } = view.resolve(path);
    const previous = this.results.get(path);
    const included = !!data && matchesFilter(data, this.filter);
    if (!included) {
      if (!previous) return false;
      this.results.delete(path);
      if (previous.metadata.hasPendingWrites) this.pendingCount--;
      return this.markChanged();
    }
    if (!force && this.sameSnapshot(previous, data, hasPendingWrites)) return false;
    if (previous?.metadata.hasPendingWrites) this.pendingCount--;
    if (hasPendingWrites) this.pendingCount++;
    this.results.set(path, this.snapshot(path, data, hasPendingWrites));
    return this.markChanged();
  }

  rebuild(view: LocalView, force = false): boolean {
    const paths = new Set(this.results.keys());
    for (const path of view.candidatePaths(this.collection)) paths.add(path);
    let changed = false;
    for (const path of [...paths].sort()) changed = this.refresh(path, view, force) || changed;
    return changed || force;
  }

  result(): QuerySnapshot {
    this.docs ??= [...this.results.values()];
    return { docs: this.docs, metadata: this.metadata(this.pendingCount > 0) };
  }

  private markChanged(): true {
    this.docs = null;
    this.changed = true;
    return true;
  }
}

/** A listener to one document. */
export class DocumentListener extends BaseListener<DocumentSnapshot> {
  private current: DocumentSnapshot | undefined;
  private known = false;

  constructor(
    callbackId: number,
    readonly path: string,
    observer: ListenerObserver<DocumentSnapshot>,
  ) {
    super(callbackId, parseDocumentPath(path).collection, observer);
  }

  hasLocalResult(): boolean {
    return this.known;
  }

  watches(path: string): boolean {
    return path === this.path;
  }

  refresh(path: string, view: LocalView, force = false): boolean {
    if (path !== this.path) return false;
    const { data, hasPendingWrites } = view.resolve(path);
    this.known = data !== undefined;
    const shown = data ?? null;
    if (!force && this.sameSnapshot(this.current, shown, hasPendingWrites)) return false;
    this.current = this.snapshot(path, shown, hasPendingWrites);
    this.changed = true;
    return true;
  }

  rebuild(view: LocalView, force = false): boolean {
    return this.refresh(this.path, view, force) || force;
  }

  result(): DocumentSnapshot {
    return this.current ?? this.snapshot(this.path, null, false);
  }
}

export type Listener = QueryListener | DocumentListener;
