/** Who owns a song, and the id under which its page opens. */
import { ownerOfSongDocumentId } from '../model/ids';
import type { SongRecord } from '../model/types';

/** The owner of a song: its `userId`, or the part of its document id before the first colon. */
export function ownerOf(song: Pick<SongRecord, 'id' | 'userId'>): string {
  return song.userId || ownerOfSongDocumentId(song.id);
}

export function isOwnSong(song: Pick<SongRecord, 'id' | 'userId'>, userId: string | null | undefined): boolean {
  return !!userId && ownerOf(song) === userId;
}

/** The route id of a song's page: its `songId` when it is own, its document id when it is shared. */
export function songRouteId(song: Pick<SongRecord, 'id' | 'songId' | 'userId'>, userId: string | null | undefined): string {
  return isOwnSong(song, userId) ? song.songId : song.id;
}
