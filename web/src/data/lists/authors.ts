/** The author list of the library: one entry per author key with its name and song count. */
import { authorKey, md5Hex } from '../model/authorKey';
import type { SongRecord } from '../model/types';
import { collatorFor } from './naturalOrder';

export interface AuthorListEntry {
  /** The author key. */
  id: string;
  name: string;
  songCount: number;
}

/** The name under which songs without author text are listed. */
export const UNKNOWN_AUTHOR = 'Unknown Author';

type AuthorSource = Pick<SongRecord, 'id' | 'author' | 'authorId'>;

/**
 * The cache key of the author list: the MD5 digest of one text per song (document id, author and
 * author id joined by hyphens), sorted and joined with "|". It changes exactly when something
 * the list is built from changes.
 */
export function authorListCacheKey(songs: readonly AuthorSource[]): string {
  return md5Hex(
    songs
      .map((song) => `${song.id}-${song.author}-${song.authorId}`)
      .sort()
      .join('|'),
  );
}

/**
 * Groups the songs by author key, keeping the first song's name ("Unknown Author" for an empty
 * one) and counting the songs; sorted by name with the locale's collation.
 */
export function buildAuthorList(songs: readonly AuthorSource[], collator: Intl.Collator = collatorFor()): AuthorListEntry[] {
  const byKey = new Map<string, AuthorListEntry>();
  for (const song of songs) {
    const id = authorKey(song);
    const entry = byKey.get(id);
    if (entry) entry.songCount += 1;
    else byKey.set(id, { id, name: song.author || UNKNOWN_AUTHOR, songCount: 1 });
  }
  return [...byKey.values()].sort((a, b) => collator.compare(a.name, b.name));
}
