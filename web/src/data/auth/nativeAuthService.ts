/**
 * The authentication service: signs users in and out and reports the sign-in state. Every
 * failure is raised as an Error whose message is a translation key (`mapAuthErrorKey`).
 */
import { getCloud, type AccountUser } from '../../cloud';
import { invoke, isHostPresent } from '../../platform/hostBridge';
import { getUserIdFromEmail } from '../functions/cloudFunctions';
import { mapAuthErrorKey, SIGN_OUT_FAILED_KEY } from './authErrors';
import { toAuthUser, type AuthUser } from './toAuthUser';

export const PASSWORD_PROVIDER_ID = 'password';
export const GOOGLE_PROVIDER_ID = 'google.com';
export const APPLE_PROVIDER_ID = 'apple.com';

/** Whether an address has an account, and with which sign-in methods. */
export interface EmailCheckResult {
  exists: boolean;
  providers: string[];
}

export type AuthStateCallback = (user: AuthUser | null) => void;

const LOG = '🔐 [nativeAuthService]';

function authFailure(error: unknown): Error {
  return new Error(mapAuthErrorKey(error));
}

/** Sign-in providers this server does not offer yet answer as not allowed. */
function providerNotOffered(): Error & { code: string } {
  return Object.assign(new Error('This sign-in method is not offered.'), { code: 'auth/operation-not-allowed' });
}

const callbacks = new Set<AuthStateCallback>();
let unregister: (() => void) | null = null;
let lastReport: { user: AuthUser | null } | null = null;

function report(user: AccountUser | null): void {
  const authUser = user ? toAuthUser(user) : null;
  lastReport = { user: authUser };
  for (const callback of [...callbacks]) {
    try {
      callback(authUser);
    } catch (error) {
      console.error('Error in auth state callback:', error);
    }
  }
}

function removeRegistration(): void {
  try {
    unregister?.();
  } catch (error) {
    console.error('Error removing auth listener:', error);
  }
  unregister = null;
  lastReport = null;
}

export const nativeAuthService = {
  async signInWithEmail(email: string, password: string): Promise<AuthUser> {
    try {
      return toAuthUser(await getCloud().auth.signIn(email, password));
    } catch (error) {
      console.error(`${LOG} Firebase signInWithEmailAndPassword failed:`, error);
      throw authFailure(error);
    }
  },

  async registerWithEmail(email: string, password: string): Promise<AuthUser> {
    try {
      return toAuthUser(await getCloud().auth.signUp(email, password));
    } catch (error) {
      throw authFailure(error);
    }
  },

  async signOut(): Promise<void> {
    try {
      await getCloud().auth.signOut();
    } catch {
      throw new Error(SIGN_OUT_FAILED_KEY);
    }
  },

  async sendPasswordReset(email: string): Promise<void> {
    try {
      await getCloud().auth.sendPasswordReset(email);
    } catch (error) {
      throw authFailure(error);
    }
  },

  async getCurrentUser(): Promise<AuthUser | null> {
    try {
      const user = getCloud().auth.currentUser;
      if (!user) return null;
      console.log(`${LOG} getCurrentUser:`, user);
      return toAuthUser(user);
    } catch (error) {
      console.error(`${LOG} getCurrentUser failed:`, error);
      return null;
    }
  },

  /**
   * Adds a callback for sign-in state changes; all callbacks share one registration with the
   * account client. A callback added after the first report gets the current state at once.
   */
  onAuthStateChanged(callback: AuthStateCallback): () => void {
    callbacks.add(callback);
    if (!unregister) {
      unregister = getCloud().auth.onAuthStateChanged(report);
    } else if (lastReport) {
      const { user } = lastReport;
      queueMicrotask(() => {
        if (!callbacks.has(callback)) return;
        try {
          callback(user);
        } catch (error) {
          console.error('Error in auth state callback:', error);
        }
      });
    }
    return () => {
      callbacks.delete(callback);
      if (callbacks.size === 0) removeRegistration();
    };
  },

  /** Removes the registration and every callback. */
  clearAuthListeners(): void {
    removeRegistration();
    callbacks.clear();
  },

  async signInWithGoogle(): Promise<AuthUser> {
    console.error(`${LOG} Google sign-in failed:`, providerNotOffered());
    throw authFailure(providerNotOffered());
  },

  async signInWithApple(): Promise<AuthUser> {
    console.error(`${LOG} Apple sign-in failed:`, providerNotOffered());
    throw authFailure(providerNotOffered());
  },

  /** Signs in with a custom token; inside the desktop host the window comes to the front first. */
  async signInWithCustomToken(token: string): Promise<AuthUser> {
    if (isHostPresent()) {
      invoke('plugin:window|set_focus', {}).catch(() => {
        // Bringing the window forward is a courtesy; the sign-in goes on regardless.
      });
    }
    try {
      return toAuthUser(await getCloud().auth.signInWithCustomToken(token));
    } catch (error) {
      console.error(`${LOG} Custom token sign-in failed:`, error);
      throw authFailure(error);
    }
  },

  /** Whether an address has an account; never raises. */
  async checkEmailExists(email: string): Promise<EmailCheckResult> {
    try {
      const methods: string[] | null | undefined = await getCloud().auth.fetchSignInMethods(email);
      if (methods === null || methods === undefined) {
        console.warn(`${LOG} fetchSignInMethods returned null/undefined`);
        return { exists: false, providers: [] };
      }
      return { exists: methods.length > 0, providers: methods };
    } catch (error) {
      console.error(`${LOG} Error checking email existence:`, error);
    }
    try {
      const userId = await getUserIdFromEmail(email);
      return userId ? { exists: true, providers: [PASSWORD_PROVIDER_ID] } : { exists: false, providers: [] };
    } catch (error) {
      console.error(`${LOG} Fallback email check failed:`, error);
      return { exists: false, providers: [] };
    }
  },
};
