/**
 * The store-access component: every read, write and listener of the library goes through it.
 *
 * It keeps a cache of every document seen (IndexedDB, shared by the windows of one origin) and a
 * queue of commits not yet confirmed. A write is applied to the local view at once (listeners
 * report it with `hasPendingWrites`, reads see it), queued persistently, and sent when the
 * server can be reached, even after a restart. Listeners report the cached state first
 * (`fromCache`), then the server's, and are renewed after every reconnect; a commit the server
 * refuses is dropped and the listeners report the stored state again.
 *
 * Write calls resolve when the server has confirmed the commit and reject with the server's
 * refusal; callers that do not wait for them lose nothing, since the write is already applied
 * locally and queued.
 */
import type { StoreIdentity } from '../auth/types';
import { CloudError, isUnavailable, UNAVAILABLE } from '../errors';
import { requestJson, type Fetch } from '../http';
import { CommitPipeline } from './commitPipeline';
import { Connection, type ConnectionState, type WebSocketFactory } from './connection';
import { CrossWindowChannel, type PeerMessage } from './crossWindow';
import { DocumentCache } from './documentCache';
import { toStoredJson } from './jsonValue';
import { DocumentListener, QueryListener, type Listener, type LocalView } from './listeners';
import { LocalDatabase } from './localDatabase';
import { joinDocumentPath, newDocumentId, newWriteId, parseDocumentPath } from './paths';
import { PendingQueue } from './pendingQueue';
import type {
  DocumentData,
  DocumentSnapshot,
  Filter,
  ListenerObserver,
  QuerySnapshot,
  WriteOperation,
} from './types';
import { applyWrites } from './viewMerge';
import type { ServerMessage, WireChange, WireDocument, WireWrite } from './wire';

export const DEFAULT_DATABASE_NAME = 'zorvane-store';

export interface CloudStoreOptions {
  /** Address of zorvane-server (http or https). */
  address: string;
  /** The signed-in user and their tokens. */
  identity: StoreIdentity;
  /** IndexedDB database of the cache and the queue; windows sharing it share both. */
  databaseName?: string;
  /** Opens the WebSocket; the browser's WebSocket by default. */
  createSocket?: WebSocketFactory;
  fetch?: Fetch;
}

type Settle = (error?: CloudError) => void;

function browserSocket(url: string) {
  return new WebSocket(url) as unknown as ReturnType<WebSocketFactory>;
}

function listenAddress(address: string): string {
  return `${address.replace(/^http/, 'ws')}/v1/store/listen`;
}

function toWireWrite(operation: WriteOperation): WireWrite {
  parseDocumentPath(operation.path);
  if (operation.type === 'delete') return { op: 'delete', path: operation.path };
  if (operation.data === null || typeof operation.data !== 'object' || Array.isArray(operation.data)) {
    throw new TypeError(`The data of a ${operation.type} of ${operation.path} must be an object.`);
  }
  return { op: operation.type, path: operation.path, data: toStoredJson(operation.data) };
}

export class CloudStore {
  private readonly address: string;
  private readonly fetch: Fetch | undefined;
  private readonly identity: StoreIdentity;
  private readonly database: LocalDatabase;
  private readonly cache: DocumentCache;
  private readonly pending: PendingQueue;
  private readonly connection: Connection;
  private readonly commits: CommitPipeline;
  private readonly peers: CrossWindowChannel;
  private readonly ready: Promise<void>;
  private readonly listeners = new Map<number, Listener>();
  private readonly active = new Set<Listener>();
  private readonly byMessageId = new Map<number, Listener>();
  private readonly settleCallbacks = new Map<string, Settle[]>();
  private readonly undelivered = new Set<Listener>();
  private readonly stopWatchingIdentity: () => void;
  private readonly onBrowserOnline = () => this.connection.retryNow();
  private uid: string | null;
  private nextMessageId = 1;
  private nextCallbackId = 1;
  private deliveryScheduled = false;
  private terminated = false;

  private readonly view: LocalView = {
    resolve: (path) => {
      const writes = this.pending.writesTo(path, this.uid);
      const base = this.cache.data(path);
      return writes.length ? { data: applyWrites(base, writes), hasPendingWrites: true } : { data: base, hasPendingWrites: false };
    },
    candidatePaths: (collection) => [...this.cache.pathsOf(collection), ...this.pending.pathsIn(collection, this.uid)],
  };

  constructor(options: CloudStoreOptions) {
    this.address = options.address;
    this.fetch = options.fetch;
    this.identity = options.identity;
    this.uid = options.identity.currentUid();
    const databaseName = options.databaseName ?? DEFAULT_DATABASE_NAME;
    this.database = new LocalDatabase(databaseName);
    this.cache = new DocumentCache(this.database);
    this.pending = new PendingQueue(this.database);
    this.connection = new Connection({
      url: listenAddress(options.address),
      createSocket: options.createSocket ?? browserSocket,
      identity: options.identity,
      onOpen: (uid) => this.onConnectionOpen(uid),
      onMessage: (message) => this.onServerMessage(message),
      onStateChange: (state) => this.onConnectionStateChange(state),
    });
    this.commits = new CommitPipeline({
      pending: this.pending,
      connection: this.connection,
      currentUid: () => this.uid,
      nextMessageId: () => this.nextMessageId++,
      outcomes: {
        committed: (writeId, commitTime) => {
          this.settleCommitted(writeId, commitTime);
          this.peers.post({ type: 'committed', writeId, commitTime });
        },
        rejected: (writeId, error) => {
          this.settleRejected(writeId, error);
          this.peers.post({ type: 'rejected', writeId });
        },
      },
    });
    this.peers = new CrossWindowChannel(`zorvane-store:${databaseName}`, (message) => this.onPeerMessage(message));
    this.stopWatchingIdentity = options.identity.onIdTokenChanged((uid) => this.onIdentityChanged(uid));
    globalThis.addEventListener?.('online', this.onBrowserOnline);
    this.ready = this.pending.load().then(() => {
      if (this.terminated) return;
      this.commits.enable();
      this.connection.start();
    });
  }

  /** The state of the connection to the server. */
  get connectionState(): ConnectionState {
    return this.connection.state;
  }

  // ---- reads ----

  /** Reads a document: from the server when it can be reached, else from the device's cache. */
  async getDocument(path: string): Promise<DocumentSnapshot> {
    parseDocumentPath(path);
    await this.ready;
    await this.cache.loadDocument(path);
    if (this.mayReachServer()) {
      try {
        const { doc } = await this.request<{ doc: WireDocument }>('get', { path });
        if (this.cache.put(path, doc.data, doc.updateTime)) this.refreshPaths([path]);
        return this.documentSnapshot(path, false);
      } catch (error) {
        if (!isUnavailable(error)) throw error;
      }
    }
    if (this.view.resolve(path).data === undefined) {
      throw new CloudError(UNAVAILABLE, `${path} is not on this device and the server cannot be reached.`);
    }
    return this.documentSnapshot(path, true);
  }

  /** Reads the documents of a collection that match a filter, with the device's pending writes. */
  async getCollection(collection: string, filter?: Filter | null): Promise<DocumentSnapshot[]> {
    await this.ready;
    await this.cache.loadCollection(collection);
    const query = new QueryListener(0, collection, filter ?? null, { next: () => {} });
    if (this.mayReachServer()) {
      try {
        const { docs } = await this.request<{ docs: WireDocument[] }>('query', { collection, where: filter ?? undefined });
        const changed = docs.filter((doc) => this.cache.put(doc.path, doc.data, doc.updateTime)).map((doc) => doc.path);
        this.refreshPaths(changed);
        query.synced = true;
        const paths = [...docs.map((doc) => doc.path), ...this.pending.pathsIn(collection, this.uid)];
        for (const path of [...new Set(paths)].sort()) query.refresh(path, this.view);
        return query.result().docs;
      } catch (error) {
        if (!isUnavailable(error)) throw error;
      }
    }
    query.rebuild(this.view);
    return query.result().docs;
  }

  // ---- writes ----

  /** Adds a document under a new id chosen here; resolves with its id and path once committed. */
  async addDocument(collection: string, data: DocumentData): Promise<{ id: string; path: string }> {
    const id = newDocumentId();
    const path = joinDocumentPath(collection, id);
    await this.writeBatch([{ type: 'set', path, data }]);
    return { id, path };
  }

  /** Replaces a document whole. */
  setDocument(path: string, data: DocumentData): Promise<void> {
    return this.writeBatch([{ type: 'set', path, data }]);
  }

  /** Changes the named top-level fields; the server refuses it when the document is missing. */
  updateDocument(path: string, data: DocumentData): Promise<void> {
    return this.writeBatch([{ type: 'update', path, data }]);
  }

  deleteDocument(path: string): Promise<void> {
    return this.writeBatch([{ type: 'delete', path }]);
  }

  /** Commits several writes as one unit: all of them apply, or none. */
  writeBatch(operations: WriteOperation[]): Promise<void> {
    let writes: WireWrite[];
    try {
      writes = operations.map(toWireWrite);
    } catch (error) {
      return Promise.reject(error);
    }
    const writeId = newWriteId();
    const settled = this.whenSettled(writeId);
    this.pending.add(this.uid, writeId, writes);
    this.refreshPaths(writes.map((write) => write.path));
    void this.pending.storedSeq(writeId).then((seq) => {
      const commit = this.pending.find(writeId);
      if (commit && seq !== undefined) this.peers.post({ type: 'added', commit: { ...commit, seq } });
    });
    void this.ready.then(() => this.commits.pump());
    return settled;
  }

  /** Resolves once every commit of the signed-in user made so far has been settled. */
  async waitForPendingWrites(): Promise<void> {
    await this.ready;
    const writeIds = this.pending.commitsOf(this.uid).map((commit) => commit.writeId);
    await Promise.all(writeIds.map((writeId) => this.whenSettled(writeId).catch(() => undefined)));
  }

  // ---- listeners ----

  /** Listens to the documents of a collection that match a filter; gives the listener's id. */
  addCollectionListener(collection: string, filter: Filter | null | undefined, observer: ListenerObserver<QuerySnapshot>): number {
    const listener = new QueryListener(this.nextCallbackId++, collection, filter ?? null, observer);
    void this.activate(listener, this.cache.loadCollection(collection));
    return listener.callbackId;
  }

  /** Listens to one document; gives the listener's id. */
  addDocumentListener(path: string, observer: ListenerObserver<DocumentSnapshot>): number {
    const listener = new DocumentListener(this.nextCallbackId++, path, observer);
    void this.activate(listener, this.cache.loadDocument(path));
    return listener.callbackId;
  }

  removeListener(callbackId: number): void {
    const listener = this.listeners.get(callbackId);
    if (!listener) return;
    this.listeners.delete(callbackId);
    this.active.delete(listener);
    this.undelivered.delete(listener);
    if (listener.wireId !== undefined) {
      this.byMessageId.delete(listener.wireId);
      this.connection.send({ t: 'unlisten', id: listener.wireId });
      listener.wireId = undefined;
    }
  }

  /** Closes the connection and writes the cache out; the store is unusable afterwards. */
  async terminate(): Promise<void> {
    this.terminated = true;
    this.commits.stop();
    this.connection.stop();
    this.peers.close();
    this.stopWatchingIdentity();
    globalThis.removeEventListener?.('online', this.onBrowserOnline);
    this.listeners.clear();
    this.active.clear();
    await this.ready.catch(() => undefined);
    await Promise.all(this.pending.commitsOf(this.uid).map((commit) => this.pending.storedSeq(commit.writeId)));
    await this.cache.flush();
    await this.database.close();
  }

  // ---- internals: listeners ----

  private async activate(listener: Listener, cacheLoad: Promise<void>): Promise<void> {
    this.listeners.set(listener.callbackId, listener);
    await this.ready;
    await cacheLoad;
    if (this.listeners.get(listener.callbackId) !== listener) return;
    this.active.add(listener);
    listener.rebuild(this.view);
    this.scheduleDelivery(listener);
    this.sendListen(listener);
  }

  private sendListen(listener: Listener): void {
    if (listener.failed || this.connection.state !== 'open') return;
    const id = this.nextMessageId++;
    const sent =
      listener instanceof DocumentListener
        ? this.connection.send({ t: 'listen', id, path: listener.path })
        : this.connection.send({ t: 'listen', id, collection: listener.collection, where: listener.filter ?? undefined });
    if (!sent) return;
    listener.wireId = id;
    this.byMessageId.set(id, listener);
  }

  /** A listener reports once it has something to show: a local result, the server's, or no server. */
  private mayDeliver(listener: Listener): boolean {
    return listener.delivered || listener.synced || listener.hasLocalResult() || !this.mayReachServer();
  }

  private scheduleDelivery(listener: Listener): void {
    this.undelivered.add(listener);
    if (this.deliveryScheduled) return;
    this.deliveryScheduled = true;
    queueMicrotask(() => {
      this.deliveryScheduled = false;
      const waiting = [...this.undelivered];
      this.undelivered.clear();
      for (const each of waiting) {
        if (!this.active.has(each)) continue;
        if (this.mayDeliver(each)) each.deliver();
        else this.undelivered.add(each);
      }
    });
  }

  /** Recomputes the given documents in every listener that may show them. */
  private refreshPaths(paths: Iterable<string>): void {
    const byCollection = new Map<string, Set<string>>();
    for (const path of paths) {
      const { collection } = parseDocumentPath(path);
      const group = byCollection.get(collection) ?? new Set<string>();
      group.add(path);
      byCollection.set(collection, group);
    }
    if (byCollection.size === 0) return;
    for (const listener of this.active) {
      let changed = false;
      for (const path of byCollection.get(listener.collection) ?? []) {
        changed = listener.refresh(path, this.view) || changed;
      }
      if (changed) this.scheduleDelivery(listener);
    }
  }

  /** True when another synced listener still counts the document in its result. */
  private vouchedElsewhere(path: string, except: Listener): boolean {
    for (const listener of this.active) {
      if (listener !== except && listener.synced && listener.serverPaths.has(path)) return true;
    }
    return false;
  }

  // ---- internals: server messages ----

  private onServerMessage(message: ServerMessage): void {
    switch (message.t) {
      case 'snapshot': {
        const listener = this.byMessageId.get(message.id);
        if (listener) this.applySnapshot(listener, message.initial, message.changes);
        return;
      }
      case 'committed':
        this.commits.handleCommitted(message.id, message.commitTime);
        return;
      case 'error': {
        if (message.id === undefined) {
          console.warn('The store connection reported:', message.error.message);
          return;
        }
        if (this.commits.handleError(message.id, message.error)) return;
        const listener = this.byMessageId.get(message.id);
        if (!listener) return;
        this.byMessageId.delete(message.id);
        listener.wireId = undefined;
        // A refused token is renewed and the listener sent again; other refusals are final.
        if (message.error.code !== 'unauthenticated') listener.fail(new CloudError(message.error.code, message.error.message));
        return;
      }
      default:
        return;
    }
  }

  private applySnapshot(listener: Listener, initial: boolean, changes: WireChange[]): void {
    const touched: string[] = [];
    if (initial) {
      const present = new Set(changes.map((change) => change.path));
      for (const change of changes) {
        if (this.cache.put(change.path, change.data, change.updateTime)) touched.push(change.path);
      }
      this.forgetMissing(listener, present, touched);
      listener.serverPaths = present;
      if (listener.setSynced(true, this.view)) this.scheduleDelivery(listener);
    } else {
      for (const change of changes) {
        if (change.type === 'removed') {
          listener.serverPaths.delete(change.path);
          if (this.vouchedElsewhere(change.path, listener)) continue;
          if (this.cache.put(change.path, null, change.updateTime)) touched.push(change.path);
        } else {
          listener.serverPaths.add(change.path);
          if (this.cache.put(change.path, change.data, change.updateTime)) touched.push(change.path);
        }
      }
    }
    this.refreshPaths(touched);
  }

  /**
   * After a (re)connect: cached documents this listener would show but the server no longer
   * counts were deleted or lost to this user meanwhile; they leave the cache.
   */
  private forgetMissing(listener: Listener, present: Set<string>, touched: string[]): void {
    const paths = listener instanceof DocumentListener ? [listener.path] : [...this.cache.pathsOf(listener.collection)];
    for (const path of paths) {
      if (present.has(path)) continue;
      const cached = this.cache.get(path);
      if (!cached || cached.data === null || !listener.watches(path, cached.data)) continue;
      if (this.vouchedElsewhere(path, listener)) continue;
      if (this.cache.put(path, null, cached.updateTime)) touched.push(path);
    }
  }

  // ---- internals: connection and identity ----

  private onConnectionOpen(uid: string | null): void {
    if (uid !== this.uid) {
      this.connection.restart();
      return;
    }
    this.byMessageId.clear();
    this.commits.reset();
    for (const listener of this.active) {
      listener.wireId = undefined;
      this.sendListen(listener);
    }
    this.commits.pump();
  }

  private onConnectionStateChange(state: ConnectionState): void {
    if (state === 'open' || state === 'connecting') return;
    // Down: results are the cache's until the server answers again.
    this.commits.reset();
    this.byMessageId.clear();
    for (const listener of this.active) {
      listener.wireId = undefined;
      listener.serverPaths.clear();
      listener.setSynced(false, this.view);
      this.scheduleDelivery(listener);
    }
  }

  private onIdentityChanged(uid: string | null): void {
    if (uid === this.uid) {
      if (this.connection.state === 'open') void this.connection.reauthenticate();
      return;
    }
    // Another user: only their own unconfirmed writes belong in the view, and the connection
    // must speak for them.
    this.uid = uid;
    this.commits.reset();
    for (const listener of this.active) {
      listener.serverPaths.clear();
      const unsynced = listener.setSynced(false, this.view);
      if (listener.rebuild(this.view) || unsynced) this.scheduleDelivery(listener);
    }
    this.connection.restart();
  }

  private mayReachServer(): boolean {
    const state = this.connection.state;
    return state !== 'waiting' && state !== 'stopped';
  }

  private async request<Answer>(route: string, body: unknown): Promise<Answer> {
    const url = `${this.address}/v1/store/${route}`;
    const idToken = await this.identity.getIdToken().catch(() => null);
    try {
      return await requestJson<Answer>({ url, body, idToken, fetch: this.fetch });
    } catch (error) {
      if (!(idToken && error instanceof CloudError && error.code === 'unauthenticated')) throw error;
      const renewed = await this.identity.getIdToken(true);
      return requestJson<Answer>({ url, body, idToken: renewed, fetch: this.fetch });
    }
  }

  private documentSnapshot(path: string, fromCache: boolean): DocumentSnapshot {
    const { data, hasPendingWrites } = this.view.resolve(path);
    return { id: parseDocumentPath(path).id, path, data: data ?? null, metadata: { hasPendingWrites, fromCache } };
  }

  // ---- internals: settling commits ----

  private whenSettled(writeId: string): Promise<void> {
    const settled = new Promise<void>((resolve, reject) => {
      const callbacks = this.settleCallbacks.get(writeId) ?? [];
      callbacks.push((error) => (error ? reject(error) : resolve()));
      this.settleCallbacks.set(writeId, callbacks);
    });
    // A caller that does not wait for a write is not told of its refusal.
    settled.catch(() => undefined);
    return settled;
  }

  private settle(writeId: string, error?: CloudError): void {
    const callbacks = this.settleCallbacks.get(writeId) ?? [];
    this.settleCallbacks.delete(writeId);
    for (const callback of callbacks) callback(error);
  }

  /** The server applied a commit: its writes become the cached state at the commit's time. */
  private settleCommitted(writeId: string, commitTime: string): void {
    const commit = this.pending.remove(writeId);
    if (commit) {
      const paths = [...new Set(commit.writes.map((write) => write.path))];
      for (const path of paths) {
        const cached = this.cache.get(path);
        // A listener brought this commit's state (or a later one) already.
        if (cached?.updateTime && cached.updateTime >= commitTime) continue;
        const state = applyWrites(cached?.data, commit.writes.filter((write) => write.path === path));
        if (state !== undefined) this.cache.put(path, state, commitTime);
      }
      this.refreshPaths(paths);
    }
    this.settle(writeId);
  }

  /** The server refused a commit: it leaves the local view, which shows the stored state again. */
  private settleRejected(writeId: string, error: CloudError): void {
    const commit = this.pending.remove(writeId);
    if (commit) this.refreshPaths(commit.writes.map((write) => write.path));
    this.settle(writeId, error);
  }

  private onPeerMessage(message: PeerMessage): void {
    switch (message.type) {
      case 'added':
        if (this.pending.adopt(message.commit)) {
          this.refreshPaths(message.commit.writes.map((write) => write.path));
          this.commits.pump();
        }
        return;
      case 'committed':
        this.settleCommitted(message.writeId, message.commitTime);
        return;
      case 'rejected':
        this.settleRejected(message.writeId, new CloudError('aborted', 'Another window saw this write refused.'));
        return;
    }
  }
}
