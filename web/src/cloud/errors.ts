/** Failures of zorvane-server calls, carrying the server's error code. */

/** The code of a failure to reach the server at all. */
export const UNAVAILABLE = 'unavailable';

/** A failed server call: `code` is the server's code ("not-found", "auth/wrong-password", ...). */
export class CloudError extends Error {
  readonly code: string;

  constructor(code: string, message: string) {
    super(message);
    this.name = 'CloudError';
    this.code = code;
  }
}

/** True for a failure to reach the server (as opposed to an answer that refused the call). */
export function isUnavailable(error: unknown): boolean {
  return error instanceof CloudError && error.code === UNAVAILABLE;
}

/** The code of any failure: a CloudError's code, else "internal". */
export function errorCode(error: unknown): string {
  return error instanceof CloudError ? error.code : 'internal';
}
