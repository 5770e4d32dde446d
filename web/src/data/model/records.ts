/**
 * Record readers: each takes a document id and its fields and gives the in-memory record with
 * the read defaults. A document is never rejected for its shape; a missing or mistyped field
 * reads as its default.
 */
import { parseStoredTime } from './time';
import type {
  DocumentFields,
  PlaylistEntry,
  PlaylistRecord,
  PlaylistSongs,
  QueueEntry,
  SessionRecord,
  SongRecord,
  UserRecord,
} from './types';

function text(value: unknown, fallback = ''): string {
  return typeof value === 'string' ? value : fallback;
}

function optionalText(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

function numberOr<T>(value: unknown, fallback: T): number | T {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function textList(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : [];
}

/** Reads a song document of "userSongs"; the share list is not part of the record. */
export function readSong(documentId: string, fields: DocumentFields): SongRecord {
  const song: SongRecord = {
    id: documentId,
    songId: text(fields.songId, documentId),
    title: text(fields.title),
    author: text(fields.author),
    content: text(fields.content),
    userId: text(fields.userId),
    transpose: numberOr(fields.transpose, 0),
    duration: numberOr(fields.duration, null),
    lastPlayedDatetime: parseStoredTime(fields.lastPlayedDatetime),
    manual: fields.manual === true,
    createdAt: parseStoredTime(fields.createdAt),
    updatedAt: parseStoredTime(fields.updatedAt),
  };
  if ('authorId' in fields) {
    song.authorId = typeof fields.authorId === 'string' ? fields.authorId : null;
  }
  const source = optionalText(fields.source);
  if (source !== undefined) song.source = source;
  const sourceLink = optionalText(fields.sourceLink);
  if (sourceLink !== undefined) song.sourceLink = sourceLink;
  return song;
}

/** Reads a playlist document of "playlists". */
export function readPlaylist(documentId: string, fields: DocumentFields): PlaylistRecord {
  return {
    id: documentId,
    title: text(fields.title),
    userId: text(fields.userId),
    color: typeof fields.color === 'string' ? fields.color : null,
    createdAt: parseStoredTime(fields.createdAt),
    updatedAt: parseStoredTime(fields.updatedAt),
    collaborators: textList(fields.collaborators),
    isShared: fields.isShared === true,
    shareUserIds: textList(fields.shareUserIds),
  };
}

/** Reads a playlist entry of "playlistsSongs"; a missing `order` reads as 0. */
export function readPlaylistEntry(documentId: string, fields: DocumentFields): PlaylistEntry {
  return {
    id: documentId,
    songId: text(fields.songId),
    playlistId: text(fields.playlistId),
    userId: text(fields.userId),
    order: numberOr(fields.order, 0),
    addedAt: parseStoredTime(fields.addedAt),
    shareUserIds: textList(fields.shareUserIds),
    updatedAt: parseStoredTime(fields.updatedAt),
  };
}

/**
 * Groups the entries of one playlist into song ids in the given order (without repeats), their
 * orders and the entries' owner.
 */
export function toPlaylistSongs(entries: readonly PlaylistEntry[]): PlaylistSongs {
  const grouped: PlaylistSongs = { songIds: [], orders: {} };
  for (const entry of entries) {
    if (!(entry.songId in grouped.orders)) grouped.songIds.push(entry.songId);
    grouped.orders[entry.songId] = entry.order;
    if (entry.userId) grouped.userId = entry.userId;
  }
  return grouped;
}

/**
 * Reads a queue entry of "queues". A missing `addedAt` reads as null, or as the current time
 * when `missingAddedAtIsNow` is set (the one-off read).
 */
export function readQueueEntry(
  documentId: string,
  fields: DocumentFields,
  missingAddedAtIsNow = false,
): QueueEntry {
  const addedAt = parseStoredTime(fields.addedAt);
  return {
    id: documentId,
    songId: text(fields.songId),
    userId: text(fields.userId),
    order: numberOr(fields.order, 0),
    addedAt: addedAt ?? (missingAddedAtIsNow ? new Date() : null),
  };
}

function nonEmptyTextOrNull(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

/** Reads a session document of "sessions"; empty texts read as null, a missing transposition as 0. */
export function readSession(documentId: string, fields: DocumentFields): SessionRecord {
  return {
    id: documentId,
    sessionName: text(fields.sessionName),
    sessionDatetimeExpire: parseStoredTime(fields.sessionDatetimeExpire),
    content: nonEmptyTextOrNull(fields.content),
    title: nonEmptyTextOrNull(fields.title),
    author: nonEmptyTextOrNull(fields.author),
    transpose: numberOr(fields.transpose, 0),
  };
}

/**
 * True while a session is valid: its expiry lies after `now`. A missing or invalid expiry
 * counts as expired.
 */
export function isSessionActive(session: SessionRecord, now: Date = new Date()): boolean {
  const expiry = session.sessionDatetimeExpire;
  return expiry !== null && expiry.getTime() > now.getTime();
}

/** Reads the fields of a user's profile record that the interface uses. */
export function readUserRecord(documentId: string, fields: DocumentFields): UserRecord {
  return {
    userId: documentId,
    datetimeCreated: parseStoredTime(fields.datetimeCreated),
    datetimeLastVisit: parseStoredTime(fields.datetimeLastVisit),
    datetimeRegistration: parseStoredTime(fields.datetimeRegistration),
    email: typeof fields.email === 'string' ? fields.email : null,
    language: typeof fields.language === 'string' ? fields.language : null,
    devices: fields.devices ?? null,
    firstDevice: fields.firstDevice ?? null,
    externalNotAllowed: fields.externalNotAllowed === true,
  };
}
