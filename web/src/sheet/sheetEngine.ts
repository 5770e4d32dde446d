import type { SheetEngineModule } from './generated/sheet-engine.mjs';

let engine: SheetEngineModule | null = null;
let loading: Promise<void> | null = null;

/**
 * Loads the WebAssembly song engine. Await it once at start; every other function of this
 * folder is synchronous and needs it loaded. Calling again returns the same promise (or retries
 * after a failure).
 */
export function loadSheetEngine(): Promise<void> {
  loading ??= import('./generated/sheet-engine.mjs')
    .then(({ default: createSheetEngine }) => createSheetEngine())
    .then((loaded) => {
      engine = loaded;
    })
    .catch((error: unknown) => {
      loading = null;
      throw error;
    });
  return loading;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

/**
 * Hands `text` to the engine as UTF-8, runs `call` on it, and reads the answer at the address
 * `call` returns with `read` (before anything else runs on the engine).
 */
export function callSheetEngine<T>(
  text: string,
  call: (engine: SheetEngineModule, byteLength: number) => number,
  read: (engine: SheetEngineModule, answer: number) => T,
): T {
  if (!engine) throw new Error('The song engine is not loaded: await loadSheetEngine() first.');
  const capacity = text.length * 3; // UTF-8 needs at most three bytes per UTF-16 unit
  const input = engine._sheet_input(capacity);
  const { written } = encoder.encodeInto(text, engine.HEAPU8.subarray(input, input + capacity));
  return read(engine, call(engine, written));
}

/** Reads a text answer: UTF-8 at `answer`, _sheet_answer_length bytes; null for address 0. */
export function readTextAnswer(engine: SheetEngineModule, answer: number): string | null {
  if (answer === 0) return null;
  return decoder.decode(engine.HEAPU8.subarray(answer, answer + engine._sheet_answer_length()));
}

/**
 * A whole number of semitones as the engine takes it (a 32-bit integer): its remainder modulo 12,
 * and whether it is 0 at all, since a text transposed by 0 is left as it is while by 12 it is
 * re-spelled. A nonzero multiple of 12 therefore becomes 12.
 */
export function engineSemitones(semitones: number): number {
  const remainder = Math.trunc(semitones % 12) || 0;
  return remainder === 0 && semitones !== 0 && !Number.isNaN(semitones) ? 12 : remainder;
}
