import { AutoScrollController, USER_SCROLL_PAUSE_MS, type ScrollSurface } from './autoScrollController';
import { formatDuration } from './scrollDuration';

/** A page of the given sizes whose frames and timers the test drives by hand. */
class FakePage implements ScrollSurface {
  top = 0;
  frames = new Map<number, (time: number) => void>();
  timers = new Map<number, { callback: () => void; at: number }>();
  clock = 0;
  private nextHandle = 1;

  constructor(
    private readonly sheet: number | null,
    private readonly end: number,
  ) {}

  requestFrame(callback: (time: number) => void) {
    this.frames.set(this.nextHandle, callback);
    return this.nextHandle++;
  }
  cancelFrame(handle: number) {
    this.frames.delete(handle);
  }
  setTimer(callback: () => void, delayMs: number) {
    this.timers.set(this.nextHandle, { callback, at: this.clock + delayMs });
    return this.nextHandle++;
  }
  clearTimer(handle: number) {
    this.timers.delete(handle);
  }
  sheetHeight() {
    return this.sheet;
  }
  scrollTop() {
    return this.top;
  }
  setScrollTop(top: number) {
    this.top = top;
  }
  scrollEnd() {
    return this.end;
  }

  /** Moves the clock to `time` ms, running due timers, then the pending frames at that time. */
  advanceTo(time: number) {
    this.clock = time;
    for (const [handle, timer] of [...this.timers]) {
      if (timer.at <= time) {
        this.timers.delete(handle);
        timer.callback();
      }
    }
    const frames = [...this.frames.values()];
    this.frames.clear();
    for (const frame of frames) frame(time);
  }
}

function controllerOn(page: FakePage, durationSeconds = 210) {
  const finished = vi.fn();
  const controller = new AutoScrollController(page, () => durationSeconds, finished);
  return { controller, finished };
}

describe('AutoScrollController', () => {
  it('moves a 2100 px sheet 10 px per second at the default 210 s, from elapsed time', () => {
    const page = new FakePage(2100, 5000);
    const { controller } = controllerOn(page);
    controller.start();
    page.advanceTo(1000); // the first frame fixes the start time
    expect(page.top).toBe(0);
    page.advanceTo(2000);
    expect(page.top).toBeCloseTo(10);
    page.advanceTo(6000); // skipped frames do not slow the song down
    expect(page.top).toBeCloseTo(50);
  });

  it('stops at once and reports the end when the sheet fits the visible area', () => {
    const page = new FakePage(300, 0);
    const { controller, finished } = controllerOn(page);
    controller.start();
    page.advanceTo(16);
    expect(finished).toHaveBeenCalledTimes(1);
    expect(controller.isRunning).toBe(false);
    expect(page.frames.size).toBe(0);
  });

  it('holds still for 250 ms after the last user scroll, then goes on from where the user left it', () => {
    const page = new FakePage(2100, 5000);
    const { controller } = controllerOn(page);
    controller.start();
    page.advanceTo(0);
    page.advanceTo(1000);
    expect(page.top).toBeCloseTo(10);

    controller.userScrolled();
    page.top = 400; // the wheel moved the page
    page.advanceTo(1100);
    controller.userScrolled();
    page.advanceTo(1100 + USER_SCROLL_PAUSE_MS - 1);
    expect(page.top).toBe(400);
    expect(controller.isPaused).toBe(true);

    page.advanceTo(1100 + USER_SCROLL_PAUSE_MS); // the pause ends and a run starts here
    page.advanceTo(3100 + USER_SCROLL_PAUSE_MS);
    expect(page.top).toBeCloseTo(420);
  });

  it('goes on at the new speed from the current position after a duration change', () => {
    let duration = 210;
    const page = new FakePage(2100, 5000);
    const controller = new AutoScrollController(page, () => duration, vi.fn());
    controller.start();
    page.advanceTo(0);
    page.advanceTo(1000);
    duration = 105;
    controller.restart();
    page.advanceTo(2000);
    page.advanceTo(3000);
    expect(page.top).toBeCloseTo(30);
  });

  it('leaves nothing pending when switched off, and moves nothing without a sheet', () => {
    const page = new FakePage(2100, 5000);
    const { controller } = controllerOn(page);
    controller.start();
    controller.userScrolled();
    controller.stop();
    expect(page.frames.size).toBe(0);
    expect(page.timers.size).toBe(0);

    const empty = new FakePage(null, 5000);
    controllerOn(empty).controller.start();
    expect(empty.frames.size).toBe(0);
  });
});

describe('formatDuration', () => {
  it.each([
    [210, '3:30'],
    [60, '1:00'],
    [420, '7:00'],
    [75, '1:15'],
  ])('shows %s s as %s', (seconds, text) => {
    expect(formatDuration(seconds)).toBe(text);
  });
});
