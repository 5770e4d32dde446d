/** The signed-in account as zorvane-server describes it. */
export interface AccountUser {
  uid: string;
  email: string | null;
  displayName: string | null;
  emailVerified: boolean;
  isAnonymous: boolean;
  metadata: { creationTime?: number | string | null; lastSignInTime?: number | string | null };
  providerData: Array<{ providerId: string; uid: string; email: string | null; displayName: string | null }>;
  tenantId?: string | null;
}

/** A session as `/v1/auth` answers it. */
export interface SessionAnswer {
  idToken: string;
  refreshToken: string;
  /** Lifetime of the id token in seconds. */
  expiresIn: number;
  user: AccountUser;
}

/** A session as kept on the device. */
export interface StoredSession {
  idToken: string;
  refreshToken: string;
  /** When the id token expires, in milliseconds since the epoch. */
  expiresAt: number;
  user: AccountUser;
}

/** What the store client needs of the sign-in state. */
export interface StoreIdentity {
  /** The signed-in user's id, or null. */
  currentUid(): string | null;
  /** A valid id token of the signed-in user (refreshed when near expiry), or null. */
  getIdToken(forceRefresh?: boolean): Promise<string | null>;
  /** Called after every change of the user or of the id token; gives a removal function. */
  onIdTokenChanged(listener: (uid: string | null) => void): () => void;
}

/** Synchronous key-value storage (the web view's local storage, or memory in tests). */
export interface KeyValueStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}
