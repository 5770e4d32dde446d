import type { SelectedSong } from '../../../data/stores/appStore';
import type { SongKind } from '../songKinds';
import { isLibrarySong } from '../songKinds';

/** The pages keep a transposition within this many semitones either way. */
export const TRANSPOSE_LIMIT = 10;

/** One press of "-1" or "+1": a result beyond ±10 starts again at 0. */
export function stepTransposition(current: number, step: number): number {
  const next = current + step;
  return Math.abs(next) > TRANSPOSE_LIMIT ? 0 : next;
}

/**
 * The transposition in force: an own song's record value; for a shared song the value kept on
 * this device, else the record's; for an external song the value kept on this device; else 0.
 */
export function transpositionInForce(kind: SongKind, song: SelectedSong, localTranspose: number | undefined): number {
  const recordValue = isLibrarySong(song) ? song.transpose : undefined;
  if (kind === 'own') return recordValue ?? 0;
  return localTranspose ?? recordValue ?? 0;
}

/** The offset as the transposition button shows it: "+" before 0 and positive values. */
export function formatSignedOffset(semitones: number): string {
  return semitones < 0 ? `-${Math.abs(semitones)}` : `+${semitones}`;
}
