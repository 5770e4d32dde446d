/** A chord name standing on one character of a lyric line. Positions count code points. */
export interface ChordPlacement {
  /** The name as shown (transposed, re-spelled), or the bracket text when it is no chord name. */
  readonly chord: string;
  /** Index in the lyrics of the character the chord stands on (the lyrics' length at the end). */
  readonly position: number;
  /** Free characters between the previous chord name (pushed right by its debt) and this one. */
  readonly offset: number;
  /** How far this name would have to move right not to run into the previous one. */
  readonly offsetDebt: number;
}

/** One lyric line: the text without its bracketed chords, and the chords in position order. */
export interface SheetLine {
  readonly chords: readonly ChordPlacement[];
  readonly lyrics: string;
}

/**
 * A block of lines: "verse", "chorus", "bridge", any other name opened by a start directive
 * ("tab" ...), "paragraph" or "only-chords". A start directive such as "{start_of_comment}" can
 * give a content block the type "comment" or "reference" too: tell shapes apart with
 * `isContentBlock`, not by `type`.
 */
export interface ContentBlock {
  readonly type: string;
  /** The label of the start directive; null for paragraphs and unlabelled blocks. */
  readonly value: string | null;
  readonly content: readonly SheetLine[];
}

/** A pointer back to a block, such as "{chorus}". */
export interface ReferenceBlock {
  readonly type: 'reference';
  readonly reference: 'chorus' | 'verse' | 'bridge';
  readonly value: string | null;
}

/** A one-line remark, such as "{c: Repeat twice}". */
export interface CommentBlock {
  readonly type: 'comment';
  readonly value: string | null;
  /** False when a non-empty line follows the comment directly. */
  readonly marginBottom: boolean;
}

export type SheetBlock = ContentBlock | ReferenceBlock | CommentBlock;

/** The parsed song text. Shared between callers: never modify it. */
export interface ParsedSheet {
  /** Always empty. */
  readonly parameters: readonly never[];
  readonly blocks: readonly SheetBlock[];
  /** Distinct shown chord names in order of first appearance. */
  readonly chords: readonly string[];
  /** True when some block is a chorus, or a verse with a non-empty label. */
  readonly containsHeader: boolean;
}

/** A chord name read from bracket text ("Am7/G#": base "A", suffix "m7", bass "G" "#"). */
export interface Chord {
  readonly base: string;
  readonly modifier: string | null;
  readonly suffix: string | null;
  readonly bassBase: string | null;
  readonly bassModifier: string | null;
}

export function isContentBlock(block: SheetBlock): block is ContentBlock {
  return 'content' in block;
}
