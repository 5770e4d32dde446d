import { md5Hex } from '../../data/model/authorKey';
import type { ExternalSong, SongRecord } from '../../data/model/types';
import { fieldsOfSong, savedChanges } from './songEditFields';

describe('song editor fields', () => {
  it('saves every field trimmed, with the author key of the trimmed author', () => {
    expect(savedChanges({ title: '   ', author: 'Ann Author ', content: '\n[C]la\n\n' })).toEqual({
      title: '',
      author: 'Ann Author',
      authorId: md5Hex('Ann Author'),
      content: '[C]la',
    });
  });

  it.each([
    [{ songId: 's', title: 'T', author: 'A', content: 'x' } as SongRecord, 'A'],
    [{ id: 'x1', title: 'T', author: 'a-17', authorTitle: 'Index Author', content: 'x' } as ExternalSong, 'Index Author'],
  ])('loads the author a song shows: %o', (song, author) => {
    expect(fieldsOfSong(song)).toEqual({ title: 'T', author, content: 'x' });
  });
});
