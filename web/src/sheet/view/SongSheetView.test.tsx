import { act } from '@testing-library/react';
import { renderWithShell } from '../../app/testing/render';
import { useAppStore } from '../../data/stores/appStore';
import { useSongSettingStore } from '../../data/stores/songSettingStore';
import { loadSheetEngine } from '../sheetEngine';
import { SongSheetView } from './SongSheetView';

const WORKED_EXAMPLE = [
  '{sov: 1}',
  '[C]Hello [G]world',
  'my friend',
  '',
  '{soc}',
  '[F]La la [C]la',
  '{eoc}',
  '{c: Repeat}',
  '{chorus}',
].join('\n');

function renderSheet(props: Parameters<typeof SongSheetView>[0]) {
  const { container } = renderWithShell(<SongSheetView {...props} />);
  return container.querySelector<HTMLElement>('.song-content')!;
}

function chordNames(element: Element): string[] {
  return Array.from(element.querySelectorAll('.chord-name')).map((chord) => chord.textContent ?? '');
}

beforeAll(() => loadSheetEngine());
beforeEach(() => {
  useAppStore.setState({ detailHideChords: false, detailFontSize: 1 });
  useSongSettingStore.setState({ twoColumns: {} });
});

describe('SongSheetView on the worked example', () => {
  it('draws a labelled verse, a chorus, a comment and a reference in order', () => {
    const root = renderSheet({ content: WORKED_EXAMPLE });
    expect(root.className).toBe('song-content');
    expect(root.style.fontSize).toBe('1em');
    const blocks = Array.from(root.children);
    expect(blocks.map((block) => block.className)).toEqual([
      'block block-verse',
      'block block-chorus',
      'block block-comment',
      'block block-reference',
    ]);

    const [verse, chorus, comment, reference] = blocks;
    const verseHeader = verse.querySelector('.block-header')!;
    expect(verseHeader.textContent).toBe('1.');
    expect(verseHeader.className).toBe('block-header block-header-with-chords');
    const verseLines = verse.querySelectorAll<HTMLElement>('.block-content > .line');
    expect(Array.from(verseLines).map((line) => line.className)).toEqual(['line line-with-chords', 'line']);
    expect(verseLines[0].textContent).toBe('CHello Gworld');
    expect(chordNames(verseLines[0])).toEqual(['C', 'G']);
    expect(verseLines[1].textContent).toBe('my friend');
    expect(verseLines[1].style.marginTop).toBe('-0.6em');

    const chords = verseLines[0].querySelectorAll<HTMLElement>('.chord');
    expect(chords[1].dataset).toMatchObject({ index: '0-0-1', position: '6', offset: '5' });
    // The chord stands right before the character it belongs to.
    expect(chords[1].previousSibling?.textContent).toBe('Hello ');
    expect(chords[1].nextSibling?.textContent).toBe('world');

    expect(chorus.querySelector('.block-header')!.textContent).toBe('Ch.');
    expect(chordNames(chorus)).toEqual(['F', 'C']);
    expect(chorus.querySelector('.line')!.textContent).toBe('FLa la Cla');

    const commentBox = comment.firstElementChild!;
    expect(commentBox.textContent).toBe('Repeat');
    expect(commentBox.classList.contains('block-comment-no-margin-bottom')).toBe(true);
    expect(reference.querySelector('.block-reference-chorus')!.textContent).toBe('Chorus');
  });

  it('takes the root classes from the inputs and the stores', () => {
    useSongSettingStore.setState({ twoColumns: { 'u:1': true } });
    const root = renderSheet({ content: WORKED_EXAMPLE, songId: 'u:1', hideChords: true, nightMode: true, fontSize: 1.9 });
    expect(root.className).toBe('song-content hide-chords two-column night-mode');
    expect(root.style.fontSize).toBe('1.9em');
    // With chords hidden no line keeps the spacing made for chords.
    for (const line of root.querySelectorAll<HTMLElement>('.line')) expect(line.getAttribute('style')).toBeNull();
  });

  it('shows one column without a view key and follows the stored font size and chord choice', () => {
    useSongSettingStore.setState({ twoColumns: { 'u:1': true } });
    useAppStore.setState({ detailHideChords: true, detailFontSize: 0.6 });
    const root = renderSheet({ content: WORKED_EXAMPLE });
    expect(root.className).toBe('song-content hide-chords');
    expect(root.style.fontSize).toBe('0.6em');
  });

  it('redraws when the stored two-column choice of its view key changes', () => {
    const root = renderSheet({ content: WORKED_EXAMPLE, songId: 'u:2' });
    expect(root.classList.contains('two-column')).toBe(false);
    act(() => useSongSettingStore.getState().toggleTwoColumns('u:2'));
    expect(root.classList.contains('two-column')).toBe(true);
  });
});

describe('SongSheetView labels, names and references', () => {
  it('shows chord names with the sharp sign, "Bb" as "B" and free text as it stands', () => {
    expect(chordNames(renderSheet({ content: '[C#m]la [Bbm]la [x]la' }))).toEqual(['C♯m', 'Bm', 'x']);
  });

  it('transposes through the song engine', () => {
    expect(chordNames(renderSheet({ content: '[C]la [G]la', transpose: 2 }))).toEqual(['D', 'A']);
  });

  it.each([
    ['{soc: 2}\nla\n{eoc}', '2.'],
    ['{soc: Refrain}\nla\n{eoc}', 'Refrain.'],
    ['{sob: 1}\nla\n{eob}', '1.'],
    ['{sov}\nla\n{eov}', ''],
  ])('labels %j as %j', (content, label) => {
    expect(renderSheet({ content }).querySelector('.block-header')!.textContent).toBe(label);
  });

  it.each([
    ['{chorus}', 'block-reference-chorus', 'Chorus'],
    ['{bridge}', 'block-reference-bridge', 'Bridge'],
    ['{verse}', 'block-reference-verse', ''],
  ])('draws %s as a reference box', (content, className, text) => {
    const box = renderSheet({ content }).querySelector(`.${className}`);
    expect(box?.textContent).toBe(text);
  });

  it.each([
    ['la la\n[C]la', false],
    ['{sob: 1}\n[C]la\n{eob}', false],
    ['{sov: 1}\n[C]la\n{eov}', true],
    ['{soc}\n[C]la\n{eoc}', true],
  ])('marks a sheet without verse label or chorus as without headers: %j', (content, hasHeaders) => {
    expect(renderSheet({ content }).classList.contains('without-headers')).toBe(!hasHeaders);
  });

  it('marks a line of chords over blank lyrics and spaces out the line before it', () => {
    const root = renderSheet({ content: 'words\n[C] [G]  [Am]\nmore words' });
    const lines = root.querySelectorAll<HTMLElement>('.line');
    expect(lines[1].className).toBe('line line-with-chords line-only-chords');
    expect(lines[0].style.paddingBottom).toBe('0.65em');
    expect(lines[2].style.marginTop).toBe('-0.6em');
  });

  it('leaves a comment followed by an empty line its bottom margin', () => {
    const box = renderSheet({ content: '{c: Repeat}\n\nla' }).querySelector('.comment-box')!;
    expect(box.classList.contains('block-comment-no-margin-bottom')).toBe(false);
  });

  it('draws an empty text as a root without blocks', () => {
    expect(renderSheet({ content: '' }).children).toHaveLength(0);
  });
});
