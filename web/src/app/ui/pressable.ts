import type { KeyboardEvent, MouseEvent } from 'react';

/**
 * Props that make a control inert while disabled or loading (no focus by Tab, no presses) and
 * let a focused control react to Enter and Space with the default key action suppressed.
 */
export function pressableProps<E extends HTMLElement>(
  inert: boolean,
  onClick?: (event: MouseEvent<E>) => void,
  onKeyDown?: (event: KeyboardEvent<E>) => void,
) {
  return {
    'aria-disabled': inert || undefined,
    tabIndex: inert ? -1 : undefined,
    onClick: (event: MouseEvent<E>) => {
      if (inert) {
        event.preventDefault();
        return;
      }
      onClick?.(event);
    },
    onKeyDown: (event: KeyboardEvent<E>) => {
      onKeyDown?.(event);
      if (event.defaultPrevented || (event.key !== 'Enter' && event.key !== ' ')) return;
      event.preventDefault();
      if (!inert) event.currentTarget.click();
    },
  };
}
