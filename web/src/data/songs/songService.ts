/** Operations on the songs of a library (collection "userSongs"). */
import { getCloud, type DocumentData } from '../../cloud';
import { failingAs } from '../failingAs';
import { fieldEquals, ownedOrSharedWith } from '../filters';
import { COLLECTIONS, documentPath } from '../model/collections';
import { newSongId, songDocumentId } from '../model/ids';
import { readSong } from '../model/records';
import { toTimestampString } from '../model/time';
import type { SongRecord } from '../model/types';
import { removeSongFromAllPlaylists } from '../playlists/playlistSongsService';
import { removeFromQueue } from '../queue/queueService';
import { writeWithoutWaiting } from '../writeWithoutWaiting';

/** The texts of a new song, by interface language (English for any other). */
const NEW_SONG_TEXTS = {
  en: {
    title: 'New song',
    author: 'Unknown artist',
    content: '[C]Write chords [Dmi]using square brackets, [F]please.',
  },
  cs: {
    title: 'Nová písnička',
    author: 'Neznámý autor',
    content: '[C]Akordové značky se [Dmi]zapisují pomocí hranatých [F]závorek.',
  },
} as const;

/** Every song the user owns or that is shared with the user. */
export function fetchSongs(userId: string): Promise<SongRecord[]> {
  return failingAs('Error fetching songs:', 'Failed to fetch songs', async () => {
    const docs = await getCloud().store.getCollection(COLLECTIONS.songs, ownedOrSharedWith(userId));
    return docs.map((doc) => readSong(doc.id, doc.data ?? {}));
  });
}

/** Writes a song document whole and gives it back as a record; waits for the server. */
async function writeSong(userId: string, songId: string, fields: DocumentData): Promise<SongRecord> {
  const id = songDocumentId(userId, songId);
  await getCloud().store.setDocument(documentPath('songs', id), fields);
  return readSong(id, fields);
}

/** Creates the default new song in the interface language ("cs" Czech, anything else English). */
export function createNewSong(userId: string, language = 'en'): Promise<SongRecord> {
  return failingAs('Error creating new song:', 'Failed to create new song', () => {
    const texts = language === 'cs' ? NEW_SONG_TEXTS.cs : NEW_SONG_TEXTS.en;
    const songId = newSongId();
    const now = toTimestampString(new Date());
    return writeSong(userId, songId, {
      id: songDocumentId(userId, songId),
      songId,
      userId,
      ...texts,
      authorId: null,
      transpose: 0,
      shareUserIds: [],
      createdAt: now,
      updatedAt: now,
    });
  });
}

/** Adds a song with the given fields; an external song keeps the index's id as its song id. */
export function addSong(userId: string, data: DocumentData, externalSongId?: string): Promise<SongRecord> {
  return failingAs('Error adding song:', 'Failed to add song', () => {
    const songId = externalSongId || newSongId();
    const now = toTimestampString(new Date());
    return writeSong(userId, songId, {
      ...data,
      id: songDocumentId(userId, songId),
      songId,
      userId,
      shareUserIds: Array.isArray(data.shareUserIds) ? data.shareUserIds : [],
      createdAt: now,
      updatedAt: now,
    });
  });
}

/** Changes fields of a song (and its `updatedAt`) without waiting for the server. */
export async function updateSong(documentId: string, changes: DocumentData): Promise<void> {
  return failingAs('Error updating song:', 'Failed to update song', async () => {
    writeWithoutWaiting(
      getCloud().store.updateDocument(documentPath('songs', documentId), {
        ...changes,
        updatedAt: toTimestampString(new Date()),
      }),
    );
  });
}

/**
 * Deletes an own song with its queue entry and its playlist entries. Waits only for the read of
 * the song; the writes go out without waiting.
 */
export function deleteSong(userId: string, documentId: string): Promise<void> {
  return failingAs('Error deleting song:', 'Failed to delete song', async () => {
    const path = documentPath('songs', documentId);
    const song = await getCloud().store.getDocument(path);
    if (!song.data) throw new Error('Song not found');
    const { songId } = readSong(documentId, song.data);
    const removals = [
      removeFromQueue(userId, songId),
      removeSongFromAllPlaylists(userId, songId),
      getCloud().store.deleteDocument(path),
    ];
    for (const removal of removals) writeWithoutWaiting(removal);
  });
}

/**
 * Marks every own song as not played; gives how many songs it changed (0: nothing written).
 * A song without the field counts as played.
 */
export function refreshPlayedSongs(userId: string): Promise<number> {
  return failingAs('Error refreshing played songs:', 'Failed to refresh played songs', async () => {
    const docs = await getCloud().store.getCollection(COLLECTIONS.songs, fieldEquals('userId', userId));
    const played = docs.filter((doc) => doc.data && doc.data.lastPlayedDatetime !== null);
    if (played.length === 0) return 0;
    const updatedAt = toTimestampString(new Date());
    writeWithoutWaiting(
      getCloud().store.writeBatch(
        played.map((doc) => ({ type: 'update', path: doc.path, data: { lastPlayedDatetime: null, updatedAt } })),
      ),
    );
    return played.length;
  });
}
