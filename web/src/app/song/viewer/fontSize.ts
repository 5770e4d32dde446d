/** The sizes the font-size button steps through, as factors of the sheet's base size. */
export const FONT_SIZE_STEPS = [0.6, 0.8, 1.1, 1.3, 1.5, 1.7, 1.9] as const;

/**
 * The size after one press: the next step, the first after the last, and the first for a size
 * that is not a step (such as the default 1).
 */
export function nextFontSize(current: number): number {
  const index = FONT_SIZE_STEPS.indexOf(current as (typeof FONT_SIZE_STEPS)[number]);
  return FONT_SIZE_STEPS[(index + 1) % FONT_SIZE_STEPS.length];
}
