/** The in-memory records of the library's cloud documents. */

/** Fields of a stored document as the store delivers them. */
export type DocumentFields = Record<string, unknown>;

/** One song in one user's library (collection "userSongs"). */
export interface SongRecord {
  /** The document id, userId:songId. */
  id: string;
  /** The song id within the owner's library. */
  songId: string;
  title: string;
  author: string;
  /** Absent when the document has no such field; null for a new song. */
  authorId?: string | null;
  content: string;
  /** The owner's user id. */
  userId: string;
  source?: string;
  sourceLink?: string;
  /** Transposition in semitones. */
  transpose: number;
  /** Auto-scroll duration in seconds. */
  duration: number | null;
  lastPlayedDatetime: Date | null;
  manual: boolean;
  createdAt: Date | null;
  updatedAt: Date | null;
}

/** A song of the external song index as the interface holds it. */
export interface ExternalSong {
  /** The index's document id; also the `songId` the song gets in a library. */
  id: string;
  title: string;
  content: string;
  /** The author's display name. */
  authorTitle: string;
  /** The index's author identifier (both fields carry it). */
  author: string;
  authorId: string;
  source: string;
  link: string;
  /** True when `source` is the designated checked source. */
  isChecked: boolean;
}

/** One playlist (collection "playlists"). */
export interface PlaylistRecord {
  id: string;
  title: string;
  userId: string;
  /** "#" and six hexadecimal digits, or null for no colour. */
  color: string | null;
  createdAt: Date | null;
  updatedAt: Date | null;
  /** Lower-cased e-mail addresses the playlist is shared with. */
  collaborators: string[];
  isShared: boolean;
  shareUserIds: string[];
}

/** One song in one playlist (collection "playlistsSongs"). */
export interface PlaylistEntry {
  id: string;
  /** The song's `songId`, never its document id. */
  songId: string;
  playlistId: string;
  userId: string;
  order: number;
  addedAt: Date | null;
  shareUserIds: string[];
  updatedAt: Date | null;
}

/** The entries of one playlist as the interface holds them. */
export interface PlaylistSongs {
  /** Song ids in query order, without repeats. */
  songIds: string[];
  /** Song id to order. */
  orders: Record<string, number>;
  /** The entries' owner; absent while the playlist has no entries. */
  userId?: string;
}

/** One song in one user's queue (collection "queues"). */
export interface QueueEntry {
  /** The document id, userId:queue key. */
  id: string;
  /** The queue key: the `songId` of an own song, the document id of a shared one. */
  songId: string;
  userId: string;
  order: number;
  addedAt: Date | null;
}

/** The one live session of a user (collection "sessions"). */
export interface SessionRecord {
  /** The host's user id. */
  id: string;
  sessionName: string;
  sessionDatetimeExpire: Date | null;
  content: string | null;
  title: string | null;
  author: string | null;
  /** Semitones; the one-off read by name gives null for 0 (see `fetchSessionByName`). */
  transpose: number | null;
}

/** The fields of a user's profile record that the interface reads (collection "users"). */
export interface UserRecord {
  userId: string;
  datetimeCreated: Date | null;
  datetimeLastVisit: Date | null;
  datetimeRegistration: Date | null;
  email: string | null;
  language: string | null;
  devices: unknown;
  firstDevice: unknown;
  externalNotAllowed: boolean;
}

/** Variable name to value (collection "variables"). */
export type Variables = Record<string, unknown>;
