import { useCallback, useEffect, useRef, useState, type PointerEvent } from 'react';

/** The overlay appears this long after an interaction and hides this long after it. */
export const OVERLAY_SHOW_DELAY_MS = 100;
export const OVERLAY_HIDE_DELAY_MS = 3000;

export interface OverlayVisibility {
  visible: boolean;
  /** A mouse movement, a touch on the sheet or a press on the overlay. */
  reveal: () => void;
  onPointerEnter: (event: PointerEvent) => void;
  onPointerLeave: (event: PointerEvent) => void;
}

/**
 * When the detail overlay shows: 100 ms after an interaction, until 3 s after the last one;
 * while a mouse pointer rests on the overlay it does not hide.
 */
export function useOverlayVisibility(): OverlayVisibility {
  const [visible, setVisible] = useState(false);
  const showTimer = useRef<number | null>(null);
  const hideTimer = useRef<number | null>(null);
  const pointerOnOverlay = useRef(false);

  const cancelHide = () => {
    if (hideTimer.current !== null) window.clearTimeout(hideTimer.current);
    hideTimer.current = null;
  };

  const scheduleHide = useCallback(() => {
    cancelHide();
    if (pointerOnOverlay.current) return;
    hideTimer.current = window.setTimeout(() => {
      hideTimer.current = null;
      setVisible(false);
    }, OVERLAY_HIDE_DELAY_MS);
  }, []);

  const reveal = useCallback(() => {
    showTimer.current ??= window.setTimeout(() => {
      showTimer.current = null;
      setVisible(true);
    }, OVERLAY_SHOW_DELAY_MS);
    scheduleHide();
  }, [scheduleHide]);

  useEffect(
    () => () => {
      if (showTimer.current !== null) window.clearTimeout(showTimer.current);
      cancelHide();
    },
    [],
  );

  return {
    visible,
    reveal,
    onPointerEnter: (event) => {
      if (event.pointerType === 'touch') return;
      pointerOnOverlay.current = true;
      cancelHide();
    },
    onPointerLeave: (event) => {
      if (event.pointerType === 'touch') return;
      pointerOnOverlay.current = false;
      scheduleHide();
    },
  };
}
