/**
 * The rules that turn a parsed sheet into page elements, before any layout: block labels,
 * reference texts, the extra spacing around chord lines, and the cutting of lyrics at chords.
 */
import type { ChordPlacement, ContentBlock, ParsedSheet, ReferenceBlock, SheetLine } from '../types';
import { isContentBlock } from '../types';

/** Extra spacing of one line, as style values. */
export interface LineAdjustment {
  paddingBottom?: string;
  marginTop?: string;
}

/** Line key ("line-" + block index + "-" + line index) to its extra spacing. */
export type LineAdjustments = ReadonlyMap<string, LineAdjustment>;

/** A piece of a line: lyric text, or a chord standing before the next character. */
export type LineSegment =
  | { kind: 'lyrics'; text: string }
  | { kind: 'chord'; placement: ChordPlacement; chordIndex: number };

/** Texts the labels and reference boxes take from the interface language. */
export interface SheetTexts {
  /** Label of an unlabelled chorus ("Ch."). */
  chorusAbbreviation: string;
  /** Text of a chorus reference without value ("Chorus"). */
  chorus: string;
}

/** The name of a bridge reference is the same in every language. */
const BRIDGE_REFERENCE_TEXT = 'Bridge';

export function lineKey(blockIndex: number, lineIndex: number): string {
  return `line-${blockIndex}-${lineIndex}`;
}

/** The `data-index` of a chord element: block, line and chord index joined by "-". */
export function chordDataIndex(blockIndex: number, lineIndex: number, chordIndex: number): string {
  return `${blockIndex}-${lineIndex}-${chordIndex}`;
}

/** The chord-shift key of a chord element, from its `data-index`. */
export function chordKey(dataIndex: string): string {
  return `chord-${dataIndex}`;
}

export function hasChords(line: SheetLine | undefined): boolean {
  return !!line && line.chords.length > 0;
}

/** True when a line's lyrics are empty or only white space. */
export function hasBlankLyrics(line: SheetLine): boolean {
  return line.lyrics.trim() === '';
}

/** A chord name as shown: every "#" becomes the sharp sign "♯"; "b" stays a letter. */
export function displayChordName(name: string): string {
  return name.replaceAll('#', '\u266F');
}

/**
 * The label of a content block: its value followed by "." when it has one, the chorus
 * abbreviation for an unlabelled chorus, otherwise nothing.
 */
export function blockLabel(block: ContentBlock, texts: SheetTexts): string {
  if (block.value) return `${block.value}.`;
  return block.type === 'chorus' ? texts.chorusAbbreviation : '';
}

/** The text of a reference box: its value, else "Chorus" (translated) or "Bridge"; a verse has none. */
export function referenceText(block: ReferenceBlock, texts: SheetTexts): string {
  if (block.value) return block.value;
  if (block.reference === 'chorus') return texts.chorus;
  if (block.reference === 'bridge') return BRIDGE_REFERENCE_TEXT;
  return '';
}

/**
 * The extra spacing around chord lines inside each content block: a line without chords
 * followed by a chord line gets 0.65em below it; a line without chords that follows a chord
 * line is drawn 0.6em higher. Applies only while chords are shown.
 */
export function lineAdjustments(sheet: ParsedSheet): LineAdjustments {
  const adjustments = new Map<string, LineAdjustment>();
  const adjust = (key: string, change: LineAdjustment) => adjustments.set(key, { ...adjustments.get(key), ...change });
  sheet.blocks.forEach((block, blockIndex) => {
    if (!isContentBlock(block)) return;
    for (let lineIndex = 1; lineIndex < block.content.length; lineIndex++) {
      const line = block.content[lineIndex];
      const before = block.content[lineIndex - 1];
      if (hasChords(line) && !hasChords(before)) adjust(lineKey(blockIndex, lineIndex - 1), { paddingBottom: '0.65em' });
      if (!hasChords(line) && hasChords(before)) adjust(lineKey(blockIndex, lineIndex), { marginTop: '-0.6em' });
    }
  });
  return adjustments;
}

/**
 * The lyrics cut at the chord positions, with each chord before the character it stands on.
 * Positions count code points, so the lyrics are cut by code point too. A chord past the last
 * character comes after all the lyrics.
 */
export function lineSegments(line: SheetLine): LineSegment[] {
  if (line.chords.length === 0) return [{ kind: 'lyrics', text: line.lyrics }];
  const characters = Array.from(line.lyrics);
  const chords = line.chords
    .map((placement, chordIndex) => ({ placement, chordIndex }))
    .sort((a, b) => a.placement.position - b.placement.position);
  const segments: LineSegment[] = [];
  let cursor = 0;
  for (const { placement, chordIndex } of chords) {
    const position = Math.min(Math.max(placement.position, cursor), characters.length);
    if (position > cursor) segments.push({ kind: 'lyrics', text: characters.slice(cursor, position).join('') });
    cursor = position;
    segments.push({ kind: 'chord', placement, chordIndex });
  }
  if (cursor < characters.length) segments.push({ kind: 'lyrics', text: characters.slice(cursor).join('') });
  return segments;
}
