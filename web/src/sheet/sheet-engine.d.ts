// Types of the generated WebAssembly song engine (built from sheet/wasm/engine_exports.cc into
// ./generated/sheet-engine.mjs). Addresses and lengths are byte offsets into HEAPU8.
declare module '*/sheet-engine.mjs' {
  export interface SheetEngineModule {
    /** The engine's memory; replaced when memory grows, so read it again after every call. */
    readonly HEAPU8: Uint8Array;
    readonly HEAPU32: Uint32Array;
    /** Address of an input buffer of at least `capacity` bytes, reused between calls. */
    _sheet_input(capacity: number): number;
    /** Byte length of the last answer. */
    _sheet_answer_length(): number;
    /**
     * Parses the input; the address of four words: where the encoded sheet's words lie, how
     * many, where its text pool lies, how many bytes (see sheet/wasm/hand_over.h).
     */
    _sheet_parse(length: number, transposition: number): number;
    /** The input text with its chords transposed. */
    _sheet_transpose_text(length: number, semitones: number): number;
    /** The chord read from the input as JSON, or "null". */
    _sheet_parse_chord(length: number): number;
    /** The chord name read from the input, transposed; 0 when the input names no chord. */
    _sheet_transpose_chord(length: number, semitones: number): number;
  }
  const createSheetEngine: () => Promise<SheetEngineModule>;
  export default createSheetEngine;
}
