/** How long a song takes to scroll past when nothing else is chosen, in seconds. */
export const DEFAULT_SONG_DURATION_S = 210;
/** The duration slider's range and step, in seconds. */
export const MIN_SONG_DURATION_S = 60;
export const MAX_SONG_DURATION_S = 420;
export const SONG_DURATION_STEP_S = 15;

/** A duration as minutes, a colon and two-digit seconds: 210 gives "3:30". */
export function formatDuration(seconds: number): string {
  const whole = Math.max(0, Math.round(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}
