/**
 * The measuring pass: after layout, chord names that would run into the previous chord name of
 * the same visual row are pushed right so that 2 px stay between the two boxes.
 */
import { chordKey } from './sheetLayout';

/** Chord key ("chord-" + block, line and chord index) to its extra left margin in pixels. */
export type ChordShifts = Readonly<Record<string, number>>;

/** Space left between two neighbouring chord name boxes after a push. */
export const CHORD_GAP_PX = 2;

/** Name boxes of one row are those whose tops differ by less than this. */
const SAME_ROW_TOLERANCE_PX = 1;

export const CHORD_SELECTOR = '.chord';
export const CHORD_NAME_SELECTOR = '.chord-name';

interface PlacedBox {
  right: number;
  top: number;
}

/** Takes every push off the chord names under `root`. */
export function clearChordShifts(root: HTMLElement): void {
  for (const name of root.querySelectorAll<HTMLElement>(CHORD_NAME_SELECTOR)) {
    if (name.style.marginLeft) name.style.marginLeft = '';
  }
}

/**
 * Measures every chord of the sheet under `root`, line by line in document order, and writes
 * the extra margins straight onto the name boxes; gives the margins found. Chords of different
 * lines are never compared; a chord that starts a new visual row of a wrapped line is not pushed.
 *
 * The name box is positioned out of the text flow, so its margin moves only the box itself: all
 * margins are reset, every box is read once, and each push is worked out from the previous
 * box's pushed position, exactly as if each box were moved before the next one is measured.
 */
export function measureChordShifts(root: HTMLElement): ChordShifts {
  const lines = Array.from(root.querySelectorAll<HTMLElement>('.line-with-chords'));
  const nameBoxesByLine = lines.map((line) =>
    Array.from(line.children)
      .filter((child): child is HTMLElement => child instanceof HTMLElement && child.matches(CHORD_SELECTOR))
      .map((chord) => ({ chord, name: chord.querySelector<HTMLElement>(CHORD_NAME_SELECTOR) }))
      .filter((entry): entry is { chord: HTMLElement; name: HTMLElement } => entry.name !== null),
  );

  clearChordShifts(root);
  const rectsByLine = nameBoxesByLine.map((boxes) => boxes.map(({ name }) => name.getBoundingClientRect()));

  const shifts: Record<string, number> = {};
  nameBoxesByLine.forEach((boxes, lineIndex) => {
    let previous: PlacedBox | null = null;
    boxes.forEach(({ chord, name }, index) => {
      const rect = rectsByLine[lineIndex][index];
      let shift = 0;
      if (previous && Math.abs(previous.top - rect.top) < SAME_ROW_TOLERANCE_PX) {
        const overlap = previous.right - rect.left;
        if (overlap > 0) shift = overlap + CHORD_GAP_PX;
      }
      if (shift > 0) {
        shifts[chordKey(chord.dataset.index ?? '')] = shift;
        name.style.marginLeft = `${shift}px`;
      }
      previous = { right: rect.left + shift + rect.width, top: rect.top };
    });
  });
  return shifts;
}
