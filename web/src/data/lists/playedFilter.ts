/** The filter that hides songs played in the last 12 hours. */
import type { SongRecord } from '../model/types';

export const RECENTLY_PLAYED_MS = 12 * 60 * 60 * 1000;

/**
 * Whether a song passes the 12-hour filter at time `now`: never played, or played earlier than
 * 12 hours before `now`. An unreadable played time compares as neither earlier nor later, so such
 * a song counts as played recently and is hidden.
 */
export function notPlayedRecently(song: Pick<SongRecord, 'lastPlayedDatetime'>, now: number): boolean {
  const played = song.lastPlayedDatetime;
  return played == null || played.getTime() < now - RECENTLY_PLAYED_MS;
}
