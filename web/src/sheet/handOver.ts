import type { SheetEngineModule } from './generated/sheet-engine.mjs';
import type { ChordPlacement, ParsedSheet, SheetBlock, SheetLine } from './types';

// Decodes the parsed sheet the engine hands over: numbers in an array of 32-bit words, texts
// in one UTF-8 pool cut into strings by UTF-16 offsets. The layout is described in
// sheet/wasm/hand_over.h.

const NULL_TEXT = 0xffffffff;
const CONTENT = 0;
const REFERENCE = 1;

const decoder = new TextDecoder();

class HandOverReader {
  private at = 0;

  constructor(
    private readonly words: Uint32Array,
    private readonly pool: string,
  ) {}

  number(): number {
    return this.words[this.at++];
  }

  text(): string {
    const start = this.words[this.at++];
    const end = this.words[this.at++];
    return this.pool.slice(start, end);
  }

  nullableText(): string | null {
    const start = this.words[this.at++];
    const end = this.words[this.at++];
    return start === NULL_TEXT ? null : this.pool.slice(start, end);
  }

  block(): SheetBlock {
    const kind = this.number();
    if (kind === CONTENT) {
      const type = this.text();
      const value = this.nullableText();
      const content: SheetLine[] = new Array(this.number());
      for (let line = 0; line < content.length; line++) content[line] = this.line();
      return { type, value, content };
    }
    if (kind === REFERENCE) {
      const reference = this.text() as 'chorus' | 'verse' | 'bridge';
      return { type: 'reference', reference, value: this.nullableText() };
    }
    return { type: 'comment', value: this.nullableText(), marginBottom: this.number() === 1 };
  }

  private line(): SheetLine {
    const lyrics = this.text();
    const chords: ChordPlacement[] = new Array(this.number());
    for (let i = 0; i < chords.length; i++) {
      chords[i] = { chord: this.text(), position: this.number(), offset: this.number(), offsetDebt: this.number() };
    }
    return { chords, lyrics };
  }
}

/** The parsed sheet at `place`, the address _sheet_parse answered with. */
export function decodeHandOver(engine: SheetEngineModule, place: number): ParsedSheet {
  const [wordsAddress, wordCount, poolAddress, poolBytes] = engine.HEAPU32.subarray(place >>> 2, (place >>> 2) + 4);
  const words = engine.HEAPU32.subarray(wordsAddress >>> 2, (wordsAddress >>> 2) + wordCount);
  const reader = new HandOverReader(words, decoder.decode(engine.HEAPU8.subarray(poolAddress, poolAddress + poolBytes)));
  const blocks: SheetBlock[] = new Array(reader.number());
  for (let i = 0; i < blocks.length; i++) blocks[i] = reader.block();
  const chords: string[] = new Array(reader.number());
  for (let i = 0; i < chords.length; i++) chords[i] = reader.text();
  return { parameters: [], blocks, chords, containsHeader: reader.number() === 1 };
}
