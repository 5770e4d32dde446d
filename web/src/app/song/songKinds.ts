/**
 * The three kinds of song the song page shows, and what each kind shows and is keyed by.
 */
import { authorKey } from '../../data/model/authorKey';
import type { ExternalSong, SongRecord } from '../../data/model/types';
import type { SelectedSong } from '../../data/stores/appStore';

/** Own library song, library song shared by another user, or song of the external index. */
export type SongKind = 'own' | 'shared' | 'external';

/** A library song has a `songId`; a song of the external index has neither it nor an owner. */
export function isLibrarySong(song: SelectedSong): song is SongRecord {
  return 'songId' in song;
}

export function songKind(song: SelectedSong, userId: string | null | undefined): SongKind {
  if (!isLibrarySong(song)) return 'external';
  return song.userId === userId ? 'own' : 'shared';
}

/** The author as shown: the display name of an external song, else the record's author. */
export function shownAuthor(song: SelectedSong): string {
  return isLibrarySong(song) ? song.author : (song as ExternalSong).authorTitle;
}

/** The key of the song's author view: its `authorId`, else the digest of the shown author. */
export function songAuthorKey(song: SelectedSong): string {
  return authorKey({ authorId: song.authorId, author: shownAuthor(song) });
}

/**
 * The id under which the song page shows a song: the song id of an own song, the document id
 * of a shared one, the index id of an external one.
 */
export function songRouteId(song: SelectedSong, userId: string | null | undefined): string {
  return songKind(song, userId) === 'own' ? (song as SongRecord).songId : song.id;
}
