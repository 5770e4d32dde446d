/**
 * The automatic-scrolling controller: moves the page so that a distance equal to the sheet's
 * height passes in the song's duration. Each frame's position comes from the time elapsed since
 * the run started, so slow or skipped frames never slow the song down.
 */

/** What the controller needs of the page; the hook gives the real page, tests a fake one. */
export interface ScrollSurface {
  requestFrame(callback: (time: number) => void): number;
  cancelFrame(handle: number): void;
  setTimer(callback: () => void, delayMs: number): number;
  clearTimer(handle: number): void;
  /** Laid-out height of the sheet, or null when there is no sheet. */
  sheetHeight(): number | null;
  scrollTop(): number;
  /** Sets the scroll position at once, without animation. */
  setScrollTop(top: number): void;
  /** Scroll height less visible height: the largest scroll position. */
  scrollEnd(): number;
}

/** How long after the last user scroll automatic scrolling resumes. */
export const USER_SCROLL_PAUSE_MS = 250;

export class AutoScrollController {
  private running = false;
  private paused = false;
  private frame: number | null = null;
  private pauseTimer: number | null = null;

  constructor(
    private readonly surface: ScrollSurface,
    /** The duration in force, in seconds. */
    private readonly duration: () => number,
    /** Called when a run reaches the end of the page. */
    private readonly onFinished: () => void,
  ) {}

  /** Automatic scrolling was switched on. */
  start(): void {
    this.running = true;
    this.paused = false;
    this.run();
  }

  /** Automatic scrolling was switched off: nothing pending stays. */
  stop(): void {
    this.running = false;
    this.paused = false;
    this.cancelFrame();
    if (this.pauseTimer !== null) this.surface.clearTimer(this.pauseTimer);
    this.pauseTimer = null;
  }

  /** The duration changed: a running controller goes on from here at the new speed. */
  restart(): void {
    if (this.running) this.run();
  }

  /**
   * The user scrolled (wheel, touch, arrow key): hold still until 250 ms after the last such
   * event, then go on from wherever the user left the page.
   */
  userScrolled(): void {
    this.paused = true;
    if (this.pauseTimer !== null) this.surface.clearTimer(this.pauseTimer);
    this.pauseTimer = this.surface.setTimer(() => {
      this.pauseTimer = null;
      this.paused = false;
      if (this.running) this.run();
    }, USER_SCROLL_PAUSE_MS);
  }

  get isRunning(): boolean {
    return this.running;
  }

  get isPaused(): boolean {
    return this.paused;
  }

  private cancelFrame(): void {
    if (this.frame !== null) this.surface.cancelFrame(this.frame);
    this.frame = null;
  }

  private run(): void {
    const height = this.surface.sheetHeight();
    if (height === null) return;
    const pixelsPerSecond = height / this.duration();
    this.cancelFrame();
    const startTop = this.surface.scrollTop();
    let startTime: number | null = null;
    const step = (time: number) => {
      this.frame = null;
      if (!this.running || this.paused) return;
      startTime ??= time;
      const target = startTop + (pixelsPerSecond * (time - startTime)) / 1000;
      if (target >= this.surface.scrollEnd()) {
        this.running = false;
        this.onFinished();
        return;
      }
      this.surface.setScrollTop(target);
      this.frame = this.surface.requestFrame(step);
    };
    this.frame = this.surface.requestFrame(step);
  }
}
