import { useEffect, useLayoutEffect, useState, type RefObject } from 'react';
import type { ParsedSheet } from '../types';
import { measureColumnBreak } from './columnBalance';
import { clearChordShifts, measureChordShifts } from './measureChordShifts';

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

export interface SheetMeasuringTriggers {
  sheet: ParsedSheet;
  hideChords: boolean;
  fontSize: number;
  twoColumns: boolean;
}

/**
 * Measures the laid-out sheet under `rootRef` after every layout caused by a new parsed sheet,
 * chord visibility, font size or column mode (and once more when the web fonts arrive, since
 * they change every name's width), from a zero-delay timer so that layout has happened: chord
 * names that would overlap are pushed apart, and two columns get their balanced break, which
 * it gives. The break is found again when the sheet's width changes, since blocks then wrap
 * differently.
 *
 * The pushes are written onto the chord name elements, which the renderer never styles itself,
 * so they stay in force through later renders until the next pass; a new sheet starts without.
 */
export function useSheetMeasuring(rootRef: RefObject<HTMLElement | null>, triggers: SheetMeasuringTriggers): number | null {
  const { sheet, hideChords, fontSize, twoColumns } = triggers;
  const fontsLoaded = useFontsLoaded();
  const [columnBreak, setColumnBreak] = useState<number | null>(null);

  useLayoutEffect(() => {
    // Elements kept from the previous sheet must not carry its pushes into this one.
    if (rootRef.current) clearChordShifts(rootRef.current);
  }, [rootRef, sheet]);

  useEffect(() => {
    const timer = window.setTimeout(() => {
      const root = rootRef.current;
      if (!root) return;
      if (hideChords) clearChordShifts(root);
      else measureChordShifts(root);
      setColumnBreak(twoColumns ? measureColumnBreak(root) : null);
    }, 0);
    return () => window.clearTimeout(timer);
  }, [rootRef, sheet, hideChords, fontSize, twoColumns, fontsLoaded]);

  useEffect(() => {
    const root = rootRef.current;
    if (!twoColumns || !root || typeof ResizeObserver === 'undefined') return;
    let width = root.getBoundingClientRect().width;
    const observer = new ResizeObserver(() => {
      const newWidth = root.getBoundingClientRect().width;
      if (newWidth === width) return;
      width = newWidth;
      setColumnBreak(measureColumnBreak(root));
    });
    observer.observe(root);
    return () => observer.disconnect();
  }, [rootRef, twoColumns]);

  return twoColumns ? columnBreak : null;
}
