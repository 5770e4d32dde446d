import cases from '../../../sheet/tests/parse_cases.json';
import {
  isContentBlock,
  loadSheetEngine,
  parseChord,
  parseSheet,
  transposeChord,
  transposeSongText,
  type ParsedSheet,
} from './index';

describe('song engine before loading', () => {
  it('refuses to parse with a clear error', () => {
    expect(() => parseSheet('[C]la')).toThrow('await loadSheetEngine()');
  });
});

describe('song engine', () => {
  beforeAll(() => loadSheetEngine());

  it('loads once', () => {
    expect(loadSheetEngine()).toBe(loadSheetEngine());
  });

  it.each(cases)('parses like the native tool: $name', ({ text, transposition, expected }) => {
    expect(parseSheet(text, transposition)).toEqual(expected);
  });

  it('returns the identical object for the same text and transposition', () => {
    const text = '{soc}\n[C]Hello [G]world\n{eoc}';
    const sheet = parseSheet(text, 3);
    expect(parseSheet(text, 3)).toBe(sheet);
    expect(parseSheet(text, 2)).not.toBe(sheet);
    expect(parseSheet(text + ' ', 3)).not.toBe(sheet);
    expect(parseSheet(text)).toBe(parseSheet(text, 0));
  });

  it('counts code points, not UTF-16 units', () => {
    const line = firstLine(parseSheet('\u{1F3B8}\u{1F3B8}[G]x[D]'));
    expect(line.chords.map((c) => c.position)).toEqual([2, 3]);
    expect(Array.from(line.lyrics)[line.chords[0].position]).toBe('x');
  });

  it('hands over texts larger than the engine memory first reserved', () => {
    const song = '{soc}\n' + '[Am]Příliš žluťoučký [C/E]kůň 🎸\n'.repeat(200_000) + '{eoc}';
    const sheet = parseSheet(song, 1);
    expect(sheet.chords).toEqual(['Bm', 'C#/F']);
    expect(firstBlockLines(sheet)).toHaveLength(200_000);
    expect(transposeSongText(song, 2)).toBe(song.replaceAll('[Am]', '[Hm]').replaceAll('[C/E]', '[D/F#]'));
  });

  it('transposes song texts and chord names', () => {
    expect(transposeSongText('[C,G] la\n{c: [x]}', 2)).toBe('[D][A] la\n{c: [x]}');
    expect(transposeSongText('[Db] \uD800', 0)).toBe('[Db] \uD800');
    expect(transposeSongText('[Db]', 12)).toBe('[C#]');
    expect(transposeSongText('[Db]', -24)).toBe('[C#]');
    expect(transposeChord('Am7/G#', 3)).toBe('Cm7/H');
    expect(transposeChord('Ebm7', 0)).toBe('D#m7');
    expect(transposeChord('x', 2)).toBeNull();
  });

  it('reads chord names', () => {
    expect(parseChord('Am7/G#')).toEqual({ base: 'A', modifier: null, suffix: 'm7', bassBase: 'G', bassModifier: '#' });
    expect(parseChord('N.C.')).toEqual({ base: 'C', modifier: null, suffix: '.', bassBase: null, bassModifier: null });
    expect(parseChord('%')).toBeNull();
  });
});

function firstBlockLines(sheet: ParsedSheet) {
  const block = sheet.blocks[0];
  if (!isContentBlock(block)) throw new Error('expected a content block');
  return block.content;
}

function firstLine(sheet: ParsedSheet) {
  return firstBlockLines(sheet)[0];
}
