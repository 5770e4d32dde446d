import { balancedColumnBreak } from './columnBalance';

describe('balancedColumnBreak', () => {
  it.each([
    { heights: [], expected: null },
    { heights: [100], expected: null },
    { heights: [100, 100], expected: 1 },
    // The layout engine left the 230 block in the first column (781 against 512).
    { heights: [107, 107, 148, 189, 230, 107, 148, 189, 18, 50], expected: 4 },
    { heights: [300, 10, 10, 10], expected: 1 },
    { heights: [10, 10, 10, 300], expected: 3 },
    { heights: [50, 50, 50, 50], expected: 2 },
  ])('breaks $heights before block $expected', ({ heights, expected }) => {
    expect(balancedColumnBreak(heights)).toBe(expected);
  });
});
