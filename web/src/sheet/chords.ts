import { callSheetEngine, engineSemitones, readTextAnswer } from './sheetEngine';
import type { Chord } from './types';

/** The chord name found in `text` (from its first letter A-H in either case), or null. */
export function parseChord(text: string): Chord | null {
  const json = callSheetEngine(text, (engine, length) => engine._sheet_parse_chord(length), readTextAnswer);
  return JSON.parse(json!) as Chord | null;
}

/** The chord name in `text` moved by `semitones` and spelled for output ("Db" → "C#"), or null. */
export function transposeChord(text: string, semitones: number): string | null {
  return callSheetEngine(
    text,
    (engine, length) => engine._sheet_transpose_chord(length, engineSemitones(semitones)),
    readTextAnswer,
  );
}

/**
 * The song text with every bracketed chord name transposed by `semitones` ("[C,G]" by +2 becomes
 * "[D][A]"); unchanged for 0. This is what a song's stored text becomes when a transposition is
 * made its default.
 */
export function transposeSongText(text: string, semitones: number): string {
  if (semitones === 0) return text;
  return callSheetEngine(
    text,
    (engine, length) => engine._sheet_transpose_text(length, engineSemitones(semitones)),
    readTextAnswer,
  )!;
}
