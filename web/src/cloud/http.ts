/** JSON requests to zorvane-server with its error form turned into `CloudError`. */
import { CloudError, UNAVAILABLE } from './errors';

/** How long a request may take before it counts as a failure to reach the server. */
const REQUEST_TIMEOUT_MS = 15_000;

export type Fetch = typeof globalThis.fetch;

export interface JsonRequest {
  /** Full address of the request. */
  url: string;
  /** The JSON body; the request is a POST when given, else a GET. */
  body?: unknown;
  /** Bearer token of the signed-in user. */
  idToken?: string | null;
  fetch?: Fetch;
}

function statusCode(status: number): string {
  switch (status) {
    case 400:
      return 'invalid-argument';
    case 401:
      return 'unauthenticated';
    case 403:
      return 'permission-denied';
    case 404:
      return 'not-found';
    case 409:
      return 'already-exists';
    case 412:
      return 'failed-precondition';
    case 429:
      return 'resource-exhausted';
    case 502:
    case 503:
    case 504:
      // A gateway in front of the server could not reach it.
      return UNAVAILABLE;
    default:
      return 'internal';
  }
}

async function failureOf(response: Response): Promise<CloudError> {
  try {
    const body = (await response.json()) as { error?: { code?: unknown; message?: unknown } };
    const { code, message } = body.error ?? {};
    if (typeof code === 'string') {
      return new CloudError(code, typeof message === 'string' ? message : code);
    }
  } catch {
    // Not the server's error form (a proxy page, for example): the status decides.
  }
  return new CloudError(statusCode(response.status), `The server answered ${response.status}.`);
}

/** Sends a JSON request and resolves with the JSON answer; rejects with a `CloudError`. */
export async function requestJson<Answer>({ url, body, idToken, fetch = globalThis.fetch }: JsonRequest): Promise<Answer> {
  const headers: Record<string, string> = {};
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  if (idToken) headers.Authorization = `Bearer ${idToken}`;
  const timeout = new AbortController();
  const timer = setTimeout(() => timeout.abort(), REQUEST_TIMEOUT_MS);
  let response: Response;
  try {
    response = await fetch(url, {
      method: body === undefined ? 'GET' : 'POST',
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: timeout.signal,
    });
  } catch (error) {
    throw new CloudError(UNAVAILABLE, `The server could not be reached: ${(error as Error).message}`);
  } finally {
    clearTimeout(timer);
  }
  if (!response.ok) throw await failureOf(response);
  try {
    return (await response.json()) as Answer;
  } catch {
    throw new CloudError('internal', 'The server answered something that is not JSON.');
  }
}
