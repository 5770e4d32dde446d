import { useEffect, useState, type RefObject } from 'react';
import type { ParsedSheet } from '../types';
import { measureChordShifts, type ChordShifts } from './measureChordShifts';

const NO_SHIFTS: ChordShifts = Object.freeze({});

/** True once the page's web fonts have loaded (at once where the page cannot tell). */
function useFontsLoaded(): boolean {
  const fonts = typeof document !== 'undefined' ? document.fonts : undefined;
  const [loaded, setLoaded] = useState(() => !fonts || fonts.status === 'loaded');
  useEffect(() => {
    if (loaded || !fonts) return;
    let active = true;
    void fonts.ready.then(() => active && setLoaded(true));
    return () => {
      active = false;
    };
  }, [fonts, loaded]);
  return loaded;
}

export interface ChordShiftTriggers {
  sheet: ParsedSheet;
  hideChords: boolean;
  fontSize: number;
  twoColumns: boolean;
}

/**
 * Runs the measuring pass on the sheet under `rootRef` after every layout caused by a new
 * parsed sheet, chord visibility, font size or column mode (and once more when the web fonts
 * arrive, since they change every name's width), from a zero-delay timer so that layout has
 * happened. Gives the chord shifts to apply: those of the last pass over this sheet, none with
 * chords hidden, none for a sheet not yet measured.
 */
export function useChordShifts(rootRef: RefObject<HTMLElement | null>, triggers: ChordShiftTriggers): ChordShifts {
  const { sheet, hideChords, fontSize, twoColumns } = triggers;
  const fontsLoaded = useFontsLoaded();
  const [measured, setMeasured] = useState<{ sheet: ParsedSheet; shifts: ChordShifts } | null>(null);

  useEffect(() => {
    if (hideChords) {
      setMeasured(null);
      return;
    }
    const timer = window.setTimeout(() => {
      if (rootRef.current) setMeasured({ sheet, shifts: measureChordShifts(rootRef.current) });
    }, 0);
    return () => window.clearTimeout(timer);
  }, [rootRef, sheet, hideChords, fontSize, twoColumns, fontsLoaded]);

  return measured && measured.sheet === sheet && !hideChords ? measured.shifts : NO_SHIFTS;
}
