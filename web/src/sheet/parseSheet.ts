import { md5 } from 'js-md5';
import { decodeHandOver } from './handOver';
import { callSheetEngine, engineSemitones } from './sheetEngine';
import type { ParsedSheet } from './types';

// Every parsed sheet ever asked for, under the digest of its transposition and raw text. Never
// evicted: the renderer asks again on every render, and callers share the result.
const sheetCache = new Map<string, ParsedSheet>();

/**
 * The parsed sheet of a song text with every chord transposed by `transposition` semitones (a
 * whole number; chord names are re-spelled even at 0). The same object is returned for the same
 * text and transposition. Never fails on any text; needs `loadSheetEngine()` to have finished.
 */
export function parseSheet(text: string, transposition = 0): ParsedSheet {
  const key = md5(`transposition:${transposition}___${text}`);
  const cached = sheetCache.get(key);
  if (cached) return cached;
  const sheet = callSheetEngine(
    text,
    (engine, length) => engine._sheet_parse(length, engineSemitones(transposition)),
    decodeHandOver,
  );
  sheetCache.set(key, sheet);
  return sheet;
}
