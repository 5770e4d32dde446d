/**
 * The client of zorvane-server's accounts (`/v1/auth`): signs in and out, keeps the session on
 * the device, refreshes the id token before it expires and reports changes of the signed-in user.
 *
 * Failures reject with a `CloudError` whose code is the service's ("auth/wrong-password", ...);
 * a server that cannot be reached gives "auth/network-request-failed".
 */
import { CloudError, isUnavailable } from '../errors';
import { requestJson, type Fetch } from '../http';
import { SessionStore, memoryStorage } from './sessionStore';
import type { AccountUser, KeyValueStorage, SessionAnswer, StoreIdentity, StoredSession } from './types';

/** Refresh this long before the id token expires. */
const REFRESH_MARGIN_MS = 5 * 60_000;
/** A token closer than this to its expiry is refreshed before it is handed out. */
const MIN_TOKEN_LIFETIME_MS = 60_000;
/** Next attempt after a refresh that could not reach the server. */
const REFRESH_RETRY_MS = 30_000;

export const NETWORK_REQUEST_FAILED = 'auth/network-request-failed';
const USER_TOKEN_EXPIRED = 'auth/user-token-expired';

export interface AuthClientOptions {
  /** Address of zorvane-server. */
  address: string;
  /** Where the session is kept; the web view's local storage by default. */
  storage?: KeyValueStorage;
  fetch?: Fetch;
}

type UserListener = (user: AccountUser | null) => void;
type TokenListener = (uid: string | null) => void;

function defaultStorage(): KeyValueStorage {
  try {
    if (globalThis.localStorage) return globalThis.localStorage;
  } catch {
    // Local storage may be disabled; fall through to memory.
  }
  return memoryStorage();
}

function asAuthFailure(error: unknown): unknown {
  if (isUnavailable(error)) return new CloudError(NETWORK_REQUEST_FAILED, (error as Error).message);
  return error;
}

export class AuthClient implements StoreIdentity {
  private readonly address: string;
  private readonly fetch: Fetch | undefined;
  private readonly sessions: SessionStore;
  private session: StoredSession | null;
  private refreshing: Promise<string | null> | null = null;
  private refreshTimer: ReturnType<typeof setTimeout> | undefined;
  private readonly userListeners = new Set<UserListener>();
  private readonly tokenListeners = new Set<TokenListener>();
  private readonly onStorage = (event: StorageEvent) => {
    if (event.key === null || event.key === this.sessions.key) this.adoptStoredSession();
  };

  constructor({ address, storage = defaultStorage(), fetch }: AuthClientOptions) {
    this.address = address;
    this.fetch = fetch;
    this.sessions = new SessionStore(storage);
    this.session = this.sessions.read();
    this.scheduleRefresh();
    globalThis.addEventListener?.('storage', this.onStorage);
  }

  /** The signed-in account, or null. */
  get currentUser(): AccountUser | null {
    return this.session?.user ?? null;
  }

  currentUid(): string | null {
    return this.session?.user.uid ?? null;
  }

  /** Creates an account and signs it in. */
  signUp(email: string, password: string): Promise<AccountUser> {
    return this.startSession('signUp', { email, password });
  }

  signIn(email: string, password: string): Promise<AccountUser> {
    return this.startSession('signIn', { email, password });
  }

  signInWithCustomToken(token: string): Promise<AccountUser> {
    return this.startSession('signInWithCustomToken', { token });
  }

  /**
   * Signs out on this device at once; the refresh token is revoked at the server when it can be
   * reached (a sign-out never waits for the network).
   */
  async signOut(): Promise<void> {
    const session = this.session;
    if (!session) return;
    this.replaceSession(null);
    this.call('signOut', { refreshToken: session.refreshToken }).catch(() => {
      // An unreachable server leaves a refresh token that expires unused.
    });
  }

  /** Asks the server to mail a password-reset link. */
  async sendPasswordReset(email: string): Promise<void> {
    await this.call('sendPasswordReset', { email });
  }

  /** The sign-in methods registered for an address (empty when it is unknown). */
  async fetchSignInMethods(email: string): Promise<string[]> {
    const answer = await this.call<{ methods?: unknown }>('signInMethods', { email });
    return Array.isArray(answer.methods) ? answer.methods.filter((m): m is string => typeof m === 'string') : [];
  }

  async getIdToken(forceRefresh = false): Promise<string | null> {
    this.adoptStoredSession();
    const session = this.session;
    if (!session) return null;
    if (!forceRefresh && session.expiresAt - Date.now() > MIN_TOKEN_LIFETIME_MS) return session.idToken;
    return this.refresh();
  }

  /** Calls `listener` soon with the current user, then after every sign-in and sign-out. */
  onAuthStateChanged(listener: UserListener): () => void {
    this.userListeners.add(listener);
    queueMicrotask(() => {
      if (this.userListeners.has(listener)) listener(this.currentUser);
    });
    return () => this.userListeners.delete(listener);
  }

  onIdTokenChanged(listener: TokenListener): () => void {
    this.tokenListeners.add(listener);
    return () => this.tokenListeners.delete(listener);
  }

  /** Stops the refresh timer and the watch on other windows. */
  dispose(): void {
    clearTimeout(this.refreshTimer);
    globalThis.removeEventListener?.('storage', this.onStorage);
    this.userListeners.clear();
    this.tokenListeners.clear();
  }

  private async call<Answer>(route: string, body: unknown): Promise<Answer> {
    try {
      return await requestJson<Answer>({ url: `${this.address}/v1/auth/${route}`, body, fetch: this.fetch });
    } catch (error) {
      throw asAuthFailure(error);
    }
  }

  private async startSession(route: string, body: unknown): Promise<AccountUser> {
    const answer = await this.call<SessionAnswer>(route, body);
    this.replaceSession(this.toStored(answer, answer.user));
    return answer.user;
  }

  private toStored(answer: Omit<SessionAnswer, 'user'>, user: AccountUser): StoredSession {
    return {
      idToken: answer.idToken,
      refreshToken: answer.refreshToken,
      expiresAt: Date.now() + answer.expiresIn * 1000,
      user,
    };
  }

  private refresh(): Promise<string | null> {
    this.refreshing ??= this.refreshOnce().finally(() => {
      this.refreshing = null;
    });
    return this.refreshing;
  }

  private async refreshOnce(): Promise<string | null> {
    const session = this.session;
    if (!session) return null;
    try {
      const answer = await this.call<Omit<SessionAnswer, 'user'>>('refresh', { refreshToken: session.refreshToken });
      if (this.session !== session) {
        // Signed out or signed in anew meanwhile: that session stands.
        return this.session?.idToken ?? null;
      }
      this.replaceSession(this.toStored(answer, session.user));
      return answer.idToken;
    } catch (error) {
      if (error instanceof CloudError && error.code === USER_TOKEN_EXPIRED) {
        if (this.session === session) this.replaceSession(null);
        return null;
      }
      this.scheduleRefresh(REFRESH_RETRY_MS);
      throw error;
    }
  }

  /** Takes over a session another window stored (a refresh, a sign-in or a sign-out there). */
  private adoptStoredSession(): void {
    const stored = this.sessions.read();
    const current = this.session;
    if (stored?.idToken === current?.idToken && stored?.refreshToken === current?.refreshToken) return;
    this.setSession(stored);
  }

  private replaceSession(session: StoredSession | null): void {
    this.sessions.write(session);
    this.setSession(session);
  }

  private setSession(session: StoredSession | null): void {
    const previousUid = this.currentUid();
    this.session = session;
    this.scheduleRefresh();
    const uid = this.currentUid();
    if (uid !== previousUid) {
      for (const listener of [...this.userListeners]) listener(this.currentUser);
    }
    for (const listener of [...this.tokenListeners]) listener(uid);
  }

  private scheduleRefresh(delay?: number): void {
    clearTimeout(this.refreshTimer);
    const session = this.session;
    if (!session) return;
    const wait = delay ?? Math.max(0, session.expiresAt - REFRESH_MARGIN_MS - Date.now());
    this.refreshTimer = setTimeout(() => {
      // Another window may have refreshed already; adopting its session reschedules this.
      this.adoptStoredSession();
      if (this.session !== session) return;
      this.refresh().catch(() => {
        // Retried on its own schedule; callers of getIdToken see the failure themselves.
      });
    }, wait);
  }
}
