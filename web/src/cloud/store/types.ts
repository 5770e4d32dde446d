/** The public shapes of the store-access component. */

/** A document's fields. */
export type DocumentData = Record<string, unknown>;

/** A condition on one top-level field. */
export interface FieldFilter {
  type: 'where';
  fieldPath: string;
  opStr: '==' | 'array-contains';
  value: unknown;
}

/** All ("and") or any ("or") of a list of filters. */
export interface CompositeFilter {
  type: 'and' | 'or';
  filters: Filter[];
}

export type Filter = FieldFilter | CompositeFilter;

/** Where a snapshot's data stands. */
export interface SnapshotMetadata {
  /** Local writes not yet confirmed by the server are part of the data. */
  hasPendingWrites: boolean;
  /** The data comes from the device's cache, not (yet) from the server's current answer. */
  fromCache: boolean;
}

/** One document as read or listened to. Treat `data` as read-only. */
export interface DocumentSnapshot<Data = DocumentData> {
  id: string;
  path: string;
  /** Null when the document does not exist. */
  data: Data | null;
  metadata: SnapshotMetadata;
}

/** The result of a collection listener: every matching document, and the result's metadata. */
export interface QuerySnapshot {
  docs: DocumentSnapshot[];
  metadata: SnapshotMetadata;
}

/** One write of a batch. */
export type WriteOperation =
  | { type: 'set'; path: string; data: DocumentData }
  | { type: 'update'; path: string; data: DocumentData }
  | { type: 'delete'; path: string };

/** Receives a listener's results, or its failure. */
export interface ListenerObserver<Result> {
  next(result: Result): void;
  error?(error: Error): void;
}
