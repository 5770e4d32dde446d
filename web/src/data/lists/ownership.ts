/** Who owns a song. */
import { ownerOfSongDocumentId } from '../model/ids';
import type { SongRecord } from '../model/types';

/** The owner of a song: its `userId`, or the part of its document id before the first colon. */
export function ownerOf(song: Pick<SongRecord, 'id' | 'userId'>): string {
  return song.userId || ownerOfSongDocumentId(song.id);
}

export function isOwnSong(song: Pick<SongRecord, 'id' | 'userId'>, userId: string | null | undefined): boolean {
  return !!userId && ownerOf(song) === userId;
}

