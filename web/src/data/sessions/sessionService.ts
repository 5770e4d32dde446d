/** Live sessions (collection "sessions"): one record per host, found by followers by its name. */
import { config } from '../../config';
import { getCloud } from '../../cloud';
import { fieldEquals } from '../filters';
import { COLLECTIONS, documentPath } from '../model/collections';
import { readSession } from '../model/records';
import { toTimestampString } from '../model/time';
import type { SessionRecord } from '../model/types';
import { writeWithoutWaiting } from '../writeWithoutWaiting';

/** A session is valid this long after it was created. */
export const SESSION_LIFETIME_MS = 12 * 60 * 60_000;

/** The song shown in a session. */
export interface SessionSong {
  content: string;
  title: string;
  author: string;
  transpose?: number | null;
}

function songFields(song: SessionSong) {
  return { content: song.content, title: song.title, author: song.author, transpose: song.transpose ?? 0 };
}

/**
 * The session found by name, or null when there is none. Its content, title, author and
 * transposition are null when absent or empty (a transposition of 0 included).
 */
export async function fetchSessionByName(name: string): Promise<SessionRecord | null> {
  const docs = await getCloud().store.getCollection(COLLECTIONS.sessions, fieldEquals('sessionName', name));
  const first = docs.find((doc) => doc.data);
  if (!first) return null;
  const session = readSession(first.id, first.data ?? {});
  return { ...session, transpose: session.transpose || null };
}

export const SessionService = {
  /** Starts (or replaces) the user's session, valid for 12 hours; does not wait for the server. */
  createSession(userId: string, name: string, song?: SessionSong | null): void {
    writeWithoutWaiting(
      getCloud().store.setDocument(documentPath('sessions', userId), {
        sessionName: name,
        sessionDatetimeExpire: toTimestampString(new Date(Date.now() + SESSION_LIFETIME_MS)),
        ...(song ? songFields(song) : {}),
      }),
    );
  },

  /** Ends the user's session; does not wait for the server. */
  removeSession(userId: string): void {
    writeWithoutWaiting(getCloud().store.deleteDocument(documentPath('sessions', userId)));
  },

  /** Shows a song in the user's session; does not wait for the server. */
  setSong(userId: string, song: SessionSong): void {
    writeWithoutWaiting(getCloud().store.updateDocument(documentPath('sessions', userId), songFields(song)));
  },

  /**
   * The link followers open: the address the interface was loaded from, "/session/" and the
   * name. Inside the desktop program (host "localhost") the web application's address is used.
   */
  getSessionUrl(name: string, page: Pick<Location, 'hostname' | 'origin'> = globalThis.location): string {
    const base = !page || page.hostname === 'localhost' ? config.webAppAddress : page.origin;
    return `${base}/session/${name}`;
  },
};
