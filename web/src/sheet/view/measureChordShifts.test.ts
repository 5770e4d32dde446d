import { measureChordShifts } from './measureChordShifts';

interface Box {
  left: number;
  top: number;
  width: number;
}

/**
 * A sheet fragment whose chord name boxes report the given positions (jsdom does no layout).
 * A box's left follows its margin the way an out-of-flow box does.
 */
function sheetWithBoxes(lines: Box[][]): HTMLElement {
  const root = document.createElement('div');
  lines.forEach((boxes, lineIndex) => {
    const line = document.createElement('div');
    line.className = 'line line-with-chords';
    boxes.forEach((box, chordIndex) => {
      line.append('ly');
      const chord = document.createElement('span');
      chord.className = 'chord';
      chord.dataset.index = `0-${lineIndex}-${chordIndex}`;
      const name = document.createElement('span');
      name.className = 'chord-name';
      name.style.marginLeft = '99px';
      name.getBoundingClientRect = () => {
        const margin = parseFloat(name.style.marginLeft) || 0;
        return { left: box.left + margin, top: box.top, width: box.width } as DOMRect;
      };
      chord.append(name);
      line.append(chord);
    });
    root.append(line);
  });
  return root;
}

function margins(root: HTMLElement): string[] {
  return Array.from(root.querySelectorAll<HTMLElement>('.chord-name')).map((name) => name.style.marginLeft);
}

describe('measureChordShifts', () => {
  it.each([
    {
      name: 'a long name pushes the next one to 2 px after its box',
      boxes: [[{ left: 0, top: 0, width: 50 }, { left: 16, top: 0, width: 12 }]],
      shifts: { 'chord-0-0-1': 36 },
    },
    {
      name: 'pushes carry along the line',
      boxes: [[{ left: 0, top: 0, width: 40 }, { left: 8, top: 0, width: 40 }, { left: 16, top: 0, width: 10 }]],
      shifts: { 'chord-0-0-1': 34, 'chord-0-0-2': 68 },
    },
    {
      name: 'names with room between them stay',
      boxes: [[{ left: 0, top: 0, width: 20 }, { left: 30, top: 0, width: 20 }]],
      shifts: {},
    },
    {
      name: 'a chord starting the next visual row is not pushed by the end of the row before',
      boxes: [[{ left: 300, top: 0, width: 60 }, { left: 0, top: 40, width: 20 }]],
      shifts: {},
    },
    {
      name: 'chords of different lines are never compared',
      boxes: [[{ left: 0, top: 0, width: 60 }], [{ left: 10, top: 0, width: 20 }]],
      shifts: {},
    },
  ])('$name', ({ boxes, shifts }) => {
    const root = sheetWithBoxes(boxes);
    expect(measureChordShifts(root)).toEqual(shifts);
    const expectedMargins = boxes.flatMap((line, lineIndex) =>
      line.map((_, chordIndex) => {
        const shift = (shifts as Record<string, number>)[`chord-0-${lineIndex}-${chordIndex}`];
        return shift ? `${shift}px` : '';
      }),
    );
    expect(margins(root)).toEqual(expectedMargins);
  });
});
