/**
 * Balancing two columns: blocks flow down the first column and on into the second, never
 * split, with the break placed where the two columns come out as even in height as possible.
 * The layout engine's own balancing does not always find that break for unbreakable blocks,
 * so the break is worked out from the measured block heights and forced before one block.
 */

/**
 * The index of the block that should start the second column, for blocks of the given heights
 * in order; null when there are fewer than two blocks. Ties go to the earlier break.
 */
export function balancedColumnBreak(heights: readonly number[]): number | null {
  if (heights.length < 2) return null;
  const total = heights.reduce((sum, height) => sum + height, 0);
  let best = 1;
  let bestDifference = Infinity;
  let first = 0;
  for (let index = 1; index < heights.length; index++) {
    first += heights[index - 1];
    const difference = Math.abs(first - (total - first));
    if (difference < bestDifference) {
      best = index;
      bestDifference = difference;
    }
  }
  return best;
}

/** The balanced break for the blocks laid out under `root`, from their laid-out heights. */
export function measureColumnBreak(root: HTMLElement): number | null {
  return balancedColumnBreak(Array.from(root.children, (block) => block.getBoundingClientRect().height));
}
