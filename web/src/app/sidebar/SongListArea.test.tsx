import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { ME, OTHER, queueEntry, song } from '../../data/lists/testSongs';
import type { SongRecord } from '../../data/model/types';
import { queryKeys } from '../../data/queryKeys';
import { useAppStore, type SelectedView } from '../../data/stores/appStore';
import { renderWithShell } from '../testing/render';
import { LOADING_PLACEHOLDER_MS, SongListArea } from './SongListArea';

const pendingLibrary = vi.hoisted(() => ({ never: new Promise<never>(() => {}) }));
vi.mock('../../data/songs/songService', () => ({ fetchSongs: () => pendingLibrary.never }));

function renderList({ songs, view = 'all-songs', externalNotAllowed = false, queue = [] }: {
  songs?: SongRecord[];
  view?: SelectedView;
  externalNotAllowed?: boolean;
  queue?: ReturnType<typeof queueEntry>[];
}) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  client.setQueryData(queryKeys.authUser, { uid: ME, email: 'me@example.org' });
  client.setQueryData(queryKeys.userData, { userId: ME, externalNotAllowed });
  client.setQueryData(queryKeys.queue, queue);
  if (songs) client.setQueryData(queryKeys.songs, songs);
  useAppStore.setState({ selectedView: view, filterNonPlayed: false, playlistFilter: [] });
  return renderWithShell(
    <QueryClientProvider client={client}>
      <MemoryRouter>
        <SongListArea />
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

afterEach(() => vi.useRealTimers());

describe('sidebar list area', () => {
  it('pulses "Loading songs..." while the library loads, and gives way to the empty state after 5 s', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    renderList({});
    expect(await screen.findByText('Loading songs...')).toBeInTheDocument();
    await act(async () => vi.advanceTimersByTime(LOADING_PLACEHOLDER_MS));
    expect(screen.queryByText('Loading songs...')).not.toBeInTheDocument();
    expect(screen.getByText('Use search to add a song')).toBeInTheDocument();
  });

  it.each<[string, SelectedView, boolean, string[], string[]]>([
    ['all songs, index offered', 'all-songs', false, ['Use search to add a song', 'Search'], ['Create new song']],
    ['all songs, index not offered', 'all-songs', true, ['You can create new song', 'Create new song'], ['Type to search for songs']],
    ['external search', { type: 'external-search', query: '' }, false, ['Type to search for songs', 'You can create new song'], []],
    ['queue', 'queue-songs', false, ['No songs in queue'], ['Create new song']],
    ['a deleted playlist', { type: 'playlist', id: 'gone' }, false, ['No songs in this playlist'], []],
    ['an author', { type: 'author', id: 'nobody' }, false, ['No songs by this author'], []],
  ])('shows the empty state of %s', (_label, view, externalNotAllowed, shown, absent) => {
    renderList({ songs: [], view, externalNotAllowed });
    for (const text of shown) expect(screen.getByText(text)).toBeInTheDocument();
    for (const text of absent) expect(screen.queryByText(text)).not.toBeInTheDocument();
  });

  it('draws the queue as a draggable list of every row in queue order, shared songs marked', () => {
    const songs = [song(ME, 'a', { title: 'A' }), song(ME, 'b', { title: 'B' }), song(OTHER, 'c', { title: 'C' })];
    const { container } = renderList({
      songs,
      view: 'queue-songs',
      queue: [queueEntry('b', 2000), queueEntry(`${OTHER}:c`, 500), queueEntry('a', 3000)],
    });
    const rows = [...container.querySelectorAll('[data-draggable] [data-song-id]')];
    expect(rows.map((row) => row.getAttribute('data-song-id'))).toEqual([`${OTHER}:c`, `${ME}:b`, `${ME}:a`]);
    expect(rows.map((row) => row.querySelector('svg') !== null)).toEqual([true, false, false]);
  });
});
