import { md5 } from 'js-md5';

/** MD5 over the UTF-8 bytes of a text, as 32 lower-case hexadecimal digits. */
export function md5Hex(value: string): string {
  return md5(value);
}

/**
 * The key under which a song is grouped by author: its `authorId` when that is a non-empty
 * text, otherwise the MD5 digest of its `author` text (of the empty text when there is none).
 */
export function authorKey(song: { authorId?: string | null; author?: string | null }): string {
  if (typeof song.authorId === 'string' && song.authorId !== '') return song.authorId;
  return md5Hex(song.author ?? '');
}
