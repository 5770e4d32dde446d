/** Authentication failures as translation keys; screens translate any message beginning "auth.". */

export const AUTH_ERROR_KEYS: Readonly<Record<string, string>> = Object.freeze({
  'auth/user-not-found': 'auth.userNotFound',
  'auth/wrong-password': 'auth.wrongPassword',
  'auth/invalid-email': 'auth.invalidEmail',
  'auth/weak-password': 'auth.weakPassword',
  'auth/email-already-in-use': 'auth.emailAlreadyInUse',
  'auth/too-many-requests': 'auth.tooManyRequests',
  'auth/network-request-failed': 'auth.networkError',
  'auth/popup-closed-by-user': 'auth.popupClosedByUser',
  'auth/cancelled-popup-request': 'auth.cancelledPopupRequest',
  'auth/account-exists-with-different-credential': 'auth.accountExistsWithDifferentCredential',
  'auth/operation-not-allowed': 'auth.operationNotAllowed',
  'auth/unauthorized-domain': 'auth.unauthorizedDomain',
  'auth/popup-blocked': 'auth.popupBlocked',
  'auth/redirect-cancelled-by-user': 'auth.redirectCancelledByUser',
  'auth/redirect-operation-pending': 'auth.redirectOperationPending',
});

export const GENERIC_AUTH_ERROR_KEY = 'auth.genericError';
export const SIGN_OUT_FAILED_KEY = 'auth.signOutFailed';

/** The translation key for a failure of the authentication service (by its `code`). */
export function mapAuthErrorKey(error: unknown): string {
  const code = (error as { code?: unknown } | null)?.code;
  return (typeof code === 'string' && AUTH_ERROR_KEYS[code]) || GENERIC_AUTH_ERROR_KEY;
}
