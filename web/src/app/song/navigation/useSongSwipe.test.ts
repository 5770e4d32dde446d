import { swipeDirection } from './useSongSwipe';

describe('swipeDirection', () => {
  const start = { x: 200, y: 300, time: 0 };
  it.each([
    ['a quick move to the left', { x: 100, y: 310, time: 100 }, 'left'],
    ['a quick move to the right', { x: 300, y: 290, time: 100 }, 'right'],
    ['a move under 50 px', { x: 155, y: 300, time: 20 }, null],
    ['a slow move', { x: 100, y: 300, time: 400 }, null],
    ['a mostly vertical move', { x: 140, y: 400, time: 100 }, null],
  ] as const)('%s gives %s', (_name, end, expected) => {
    expect(swipeDirection(start, end)).toBe(expected);
  });
});
