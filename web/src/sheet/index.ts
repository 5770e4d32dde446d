// The song engine for the interface: see README.md in this folder.
export { loadSheetEngine } from './sheetEngine';
export { parseSheet } from './parseSheet';
export { parseChord, transposeChord, transposeSongText } from './chords';
export { isContentBlock } from './types';
export type {
  ChordPlacement,
  Chord,
  CommentBlock,
  ContentBlock,
  ParsedSheet,
  ReferenceBlock,
  SheetBlock,
  SheetLine,
} from './types';
