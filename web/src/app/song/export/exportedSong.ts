/**
 * A single song from the song-export server, for the exported-song page. The server's answer
 * is a JSON object whose `song` member holds the song; an answer without one means the server
 * has no such song and gives a song with empty fields.
 */
import { queryOptions } from '@tanstack/react-query';
import { config } from '../../../config';

export interface ExportedSong {
  id: string;
  songId: string;
  title: string;
  author: string;
  content: string;
  authorId: string | null;
}

const TEN_MINUTES_MS = 10 * 60_000;
const THIRTY_MINUTES_MS = 30 * 60_000;

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** Reads the server's answer for `requestedId`. */
export function readExportedSong(answer: unknown, requestedId: string): ExportedSong {
  const song = (answer as { song?: Record<string, unknown> } | null)?.song ?? {};
  return {
    id: text(song.id) || requestedId,
    songId: text(song.songId) || requestedId,
    title: text(song.title),
    author: text(song.author),
    content: text(song.content),
    authorId: typeof song.authorId === 'string' ? song.authorId : null,
  };
}

/**
 * Fetches an exported song. An error status, an unreachable server or an answer that is not
 * JSON fails with an error naming the cause, so that the page can show it.
 */
export async function fetchExportedSong(id: string, fetchImpl: typeof fetch = fetch): Promise<ExportedSong> {
  const response = await fetchImpl(`${config.exportAddress}/songExport/${encodeURIComponent(id)}.json`);
  if (!response.ok) throw new Error(`The song export answered with status ${response.status}`);
  let answer: unknown;
  try {
    answer = await response.json();
  } catch {
    throw new Error('The song export did not answer with a song');
  }
  return readExportedSong(answer, id);
}

/** The cached exported song: fresh for 10 minutes, kept 30, the request retried twice. */
export function exportedSongQueryOptions(id: string) {
  return queryOptions({
    queryKey: ['directSong', 'song', id] as const,
    queryFn: () => fetchExportedSong(id),
    enabled: id !== '',
    staleTime: TEN_MINUTES_MS,
    gcTime: THIRTY_MINUTES_MS,
    retry: 2,
  });
}
