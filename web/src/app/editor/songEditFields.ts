import { md5Hex } from '../../data/model/authorKey';
import type { SongRecord } from '../../data/model/types';
import type { SelectedSong } from '../../data/stores/appStore';

/** The three fields of the editor. */
export interface SongEditFields {
  title: string;
  author: string;
  content: string;
}

/** The fields as they load from a song: its author, or an external song's author name. */
export function fieldsOfSong(song: SelectedSong): SongEditFields {
  const author = 'songId' in song ? song.author : song.authorTitle;
  return { title: song.title, author, content: song.content };
}

/**
 * The changes a save writes: every field trimmed, and the author key as the digest of the
 * trimmed author, so that the author view groups the song with that author's other songs.
 */
export function savedChanges(fields: SongEditFields): Pick<SongRecord, 'title' | 'author' | 'authorId' | 'content'> {
  const author = fields.author.trim();
  return { title: fields.title.trim(), author, authorId: md5Hex(author), content: fields.content.trim() };
}
