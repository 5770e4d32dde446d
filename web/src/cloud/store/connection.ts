/**
 * The one WebSocket to zorvane-server's listener endpoint: connects, signs the connection in,
 * keeps it alive, and reconnects with growing delays when it drops.
 *
 * A connection speaks for exactly one identity: the user signed in when it opened (or nobody).
 * While a user is signed in but no id token can be had, no connection is made at all, so that
 * nothing is ever read or written in that user's name without their token.
 */
import type { StoreIdentity } from '../auth/types';
import type { ClientMessage, ServerMessage } from './wire';

/** The part of the WebSocket interface used here (the browser's, or `ws` in Node). */
export interface WebSocketLike {
  readonly readyState: number;
  send(data: string): void;
  close(code?: number, reason?: string): void;
  onopen: ((event: unknown) => void) | null;
  onmessage: ((event: { data: unknown }) => void) | null;
  onclose: ((event: { code: number }) => void) | null;
  onerror: ((event: unknown) => void) | null;
}

export type WebSocketFactory = (url: string) => WebSocketLike;

/**
 * idle: not started; connecting: opening; open: usable; waiting: down, a retry is scheduled;
 * stopped: closed for good.
 */
export type ConnectionState = 'idle' | 'connecting' | 'open' | 'waiting' | 'stopped';

export interface ConnectionEvents {
  /** The connection is open and signed in as `uid` (null: signed out). */
  onOpen(uid: string | null): void;
  onMessage(message: ServerMessage): void;
  onStateChange(state: ConnectionState): void;
}

export interface ConnectionOptions extends ConnectionEvents {
  url: string;
  createSocket: WebSocketFactory;
  identity: StoreIdentity;
}

const OPEN = 1;
const FIRST_RETRY_MS = 250;
const MAX_RETRY_MS = 15_000;
/** A connection that stayed open this long starts the retry delays afresh when it drops. */
const STABLE_AFTER_MS = 10_000;
const PING_EVERY_MS = 20_000;
/** Nothing received for this long means the connection is dead. */
const SILENCE_LIMIT_MS = 45_000;
/** The server closes with this code when the id token is invalid or expired. */
const TOKEN_REFUSED = 4401;
const CLOSED_AS_SILENT = 4000;

export class Connection {
  private socket: WebSocketLike | null = null;
  private currentState: ConnectionState = 'idle';
  private generation = 0;
  private failedAttempts = 0;
  private retryTimer: ReturnType<typeof setTimeout> | undefined;
  private heartbeat: ReturnType<typeof setInterval> | undefined;
  private lastReceived = 0;
  private openedAt = 0;
  private refreshTokenFirst = false;
  private authenticatedUid: string | null = null;

  constructor(private readonly options: ConnectionOptions) {}

  get state(): ConnectionState {
    return this.currentState;
  }

  /** The user the open connection speaks for. */
  get uid(): string | null {
    return this.authenticatedUid;
  }

  start(): void {
    if (this.currentState === 'idle') void this.connect();
  }

  /** Closes the connection for good. */
  stop(): void {
    this.generation++;
    this.closeSocket(1000);
    clearTimeout(this.retryTimer);
    this.setState('stopped');
  }

  /** Drops the connection and opens a new one at once (after a change of the signed-in user). */
  restart(): void {
    if (this.currentState === 'stopped') return;
    this.generation++;
    this.closeSocket(1000);
    clearTimeout(this.retryTimer);
    this.failedAttempts = 0;
    void this.connect();
  }

  /** Skips the rest of a retry delay (the browser reports the network back, for example). */
  retryNow(): void {
    if (this.currentState !== 'waiting') return;
    clearTimeout(this.retryTimer);
    void this.connect();
  }

  /** Sends a message on the open connection; answers false when there is none. */
  send(message: ClientMessage): boolean {
    return this.sendText(JSON.stringify(message));
  }

  /** Sends a message already written as JSON (by a caller that had to measure it). */
  sendText(text: string): boolean {
    if (this.currentState !== 'open' || !this.socket || this.socket.readyState !== OPEN) return false;
    this.socket.send(text);
    return true;
  }

  /** Signs the open connection in again with a fresh id token of the same user. */
  async reauthenticate(): Promise<void> {
    const generation = this.generation;
    const idToken = await this.options.identity.getIdToken().catch(() => null);
    if (generation === this.generation && idToken) this.send({ t: 'auth', idToken });
  }

  private async connect(): Promise<void> {
    const generation = ++this.generation;
    this.setState('connecting');
    const { identity } = this.options;
    const uid = identity.currentUid();
    let idToken: string | null = null;
    if (uid) {
      const forceRefresh = this.refreshTokenFirst;
      idToken = await identity.getIdToken(forceRefresh).catch(() => null);
      if (generation !== this.generation) return;
      if (!idToken || identity.currentUid() !== uid) {
        this.retryLater(generation);
        return;
      }
    }
    this.refreshTokenFirst = false;

    let socket: WebSocketLike;
    try {
      socket = this.options.createSocket(this.options.url);
    } catch {
      this.retryLater(generation);
      return;
    }
    this.socket = socket;
    socket.onopen = () => {
      if (generation !== this.generation) return;
      this.openedAt = this.lastReceived = Date.now();
      if (idToken) socket.send(JSON.stringify({ t: 'auth', idToken } satisfies ClientMessage));
      this.authenticatedUid = uid;
      this.setState('open');
      this.startHeartbeat(generation);
      this.options.onOpen(uid);
    };
    socket.onmessage = (event) => {
      if (generation !== this.generation) return;
      this.lastReceived = Date.now();
      let message: ServerMessage;
      try {
        message = JSON.parse(String(event.data)) as ServerMessage;
      } catch {
        return;
      }
      if (message.t !== 'pong') this.options.onMessage(message);
    };
    socket.onerror = () => {
      // A close event follows; it decides what happens next.
    };
    socket.onclose = (event) => {
      if (generation !== this.generation) return;
      if (event.code === TOKEN_REFUSED) this.refreshTokenFirst = true;
      const wasStable = this.openedAt > 0 && Date.now() - this.openedAt >= STABLE_AFTER_MS;
      if (wasStable) this.failedAttempts = 0;
      this.retryLater(generation);
    };
  }

  private retryLater(generation: number): void {
    if (generation !== this.generation) return;
    this.closeSocket(1000);
    this.failedAttempts++;
    const base = Math.min(MAX_RETRY_MS, FIRST_RETRY_MS * 2 ** (this.failedAttempts - 1));
    const delay = base * (0.8 + 0.4 * Math.random());
    this.setState('waiting');
    this.retryTimer = setTimeout(() => {
      if (generation === this.generation) void this.connect();
    }, delay);
  }

  private startHeartbeat(generation: number): void {
    clearInterval(this.heartbeat);
    this.heartbeat = setInterval(() => {
      if (generation !== this.generation) return;
      if (Date.now() - this.lastReceived > SILENCE_LIMIT_MS) {
        this.socket?.close(CLOSED_AS_SILENT, 'No answer from the server');
        this.retryLater(generation);
        return;
      }
      this.send({ t: 'ping' });
    }, PING_EVERY_MS);
  }

  private closeSocket(code: number): void {
    clearInterval(this.heartbeat);
    this.heartbeat = undefined;
    this.openedAt = 0;
    this.authenticatedUid = null;
    const socket = this.socket;
    this.socket = null;
    if (!socket) return;
    socket.onopen = socket.onmessage = socket.onclose = null;
    socket.onerror = () => {};
    try {
      socket.close(code);
    } catch {
      // Already closed.
    }
  }

  private setState(state: ConnectionState): void {
    if (state === this.currentState) return;
    this.currentState = state;
    this.options.onStateChange(state);
  }
}
