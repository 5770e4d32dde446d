/**
 * A second client of the server under test, speaking its HTTP API directly: accounts made and
 * documents written and read by a user other than (or besides) the one in the browser.
 */
import { ADDRESS } from './browser';

export interface Account {
  uid: string;
  email: string;
  password: string;
  idToken: string;
}

type Data = Record<string, unknown>;
export type Write = { op: 'set' | 'update'; path: string; data: Data } | { op: 'delete'; path: string };

async function post<Answer>(route: string, body: unknown, idToken?: string): Promise<Answer> {
  const response = await fetch(`${ADDRESS}${route}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', ...(idToken ? { authorization: `Bearer ${idToken}` } : {}) },
    body: JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`${route} failed with ${response.status}: ${JSON.stringify(answer)}`);
  return answer as Answer;
}

/** Creates an account with e-mail and password. */
export async function signUp(email: string, password: string): Promise<Account> {
  const session = await post<{ idToken: string; user: { uid: string } }>('/v1/auth/signUp', { email, password });
  return { uid: session.user.uid, email, password, idToken: session.idToken };
}

let writeCount = 0;

/** Applies writes as one commit, all or none. */
export async function commit(account: Account, writes: Write[]): Promise<void> {
  writeCount += 1;
  await post('/v1/store/commit', { writes, writeId: `e2e-${Date.now()}-${writeCount}` }, account.idToken);
}

/** The store's limit of writes in one commit. */
export const MAX_COMMIT_WRITES = 500;

/** Applies many writes in commits of at most 500, one after another. */
export async function commitAll(account: Account, writes: Write[]): Promise<void> {
  for (let start = 0; start < writes.length; start += MAX_COMMIT_WRITES) {
    await commit(account, writes.slice(start, start + MAX_COMMIT_WRITES));
  }
}

/** One document's fields, or null when it does not exist. */
export async function getDocument(account: Account, path: string): Promise<Data | null> {
  const answer = await post<{ doc: { data: Data | null } }>('/v1/store/get', { path }, account.idToken);
  return answer.doc.data;
}

/** The documents of a collection whose field equals a value, by document id. */
export async function queryWhere(account: Account, collection: string, field: string, value: unknown): Promise<Record<string, Data>> {
  const answer = await post<{ docs: { id: string; data: Data }[] }>(
    '/v1/store/query',
    { collection, where: { type: 'where', fieldPath: field, opStr: '==', value } },
    account.idToken,
  );
  return Object.fromEntries(answer.docs.map((doc) => [doc.id, doc.data]));
}

/** A song document of an owner, as this program writes one. */
export function songWrite(owner: Account, songId: string, fields: Data & { title: string }, shareUserIds: string[] = []): Write {
  const now = new Date().toISOString();
  return {
    op: 'set',
    path: `userSongs/${owner.uid}:${songId}`,
    data: {
      id: `${owner.uid}:${songId}`,
      songId,
      userId: owner.uid,
      author: '',
      authorId: null,
      content: '[C]La la',
      transpose: 0,
      shareUserIds,
      createdAt: now,
      updatedAt: now,
      ...fields,
    },
  };
}

/** A document id of the form the store assigns: 20 letters and digits. */
export function newDocumentId(): string {
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
  return Array.from({ length: 20 }, () => letters[Math.floor(Math.random() * letters.length)]).join('');
}
