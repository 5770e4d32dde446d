/**
 * Library list timings in headless Chromium with 10,000 songs in the library:
 *
 *   first render   a fresh device signs in: from the library list reaching the interface (written
 *                  into the query cache) until the all-songs list is painted (display list,
 *                  natural order, rows, layout, paint); and, end to end, from the server's answer
 *                  being received (so with the cloud client's own work)
 *   live update    another client changes a title: from the songs list with the change reaching
 *                  the interface until the list is painted with it; and from the snapshot being
 *                  received
 *   scrolling      the work of each frame (frame start until painted) while the list scrolls
 *                  100 px per frame
 *
 * Baselines in the same page: the same 10,000 songs parsed from JSON and written as plain DOM
 * rows until painted, and the same scroll over those plain rows.
 */
import { expect, test, type Page } from '@playwright/test';
import { freshEmail, openBrowser } from '../../tests/e2e/browser';
import { signIn } from '../../tests/e2e/signIn';
import { commit, commitAll, signUp, songWrite, type Account, type Write } from '../../tests/e2e/storeApi';

const LIBRARY_SIZE = 10_000;
const FIRST_RENDER_RUNS = 3;
const LIVE_UPDATE_RUNS = 10;
const BASELINE_RUNS = 5;
const SCROLL_ROUNDS = 3;
const SCROLL_FRAMES_PER_ROUND = 200;
const SCROLL_STEP_PX = 100;
const RENDER_GOAL_MS = 100;
const FRAME_GOAL_MS = 16;

const NAMES = ['Píseň', 'Song', 'Ballad', 'Čtvrtek', 'Blues', 'Étude', 'Night', 'Road', 'River', 'Waltz'];

/** Song 0 sorts first, so its row is on screen while its title changes. */
const FIRST_TITLE = '0 First song';

function title(index: number): string {
  if (index === 0) return FIRST_TITLE;
  return index < 100 ? `Song ${index}` : `${NAMES[index % NAMES.length]} ${Math.floor(index / NAMES.length)} ${index % 7 === 0 ? 'live' : ''}`.trim();
}

function libraryWrites(account: Account): Write[] {
  return Array.from({ length: LIBRARY_SIZE }, (_, index) =>
    songWrite(account, `song-${index}`, { title: title(index), author: `Author ${index % 300}`, content: `[C]Line of song ${index}` }),
  );
}

/** What installArrivalMarks leaves on the page's window for the measurements that follow. */
interface ListBenchPage {
  listBench: { libraryAt: number; rowsPaintedAt: number; deliveredAt: number; snapshotAt: number; lastMessageAt: number; watchText: string };
  /** Calls `then` once the next frame has been painted. */
  afterPaint: (then: () => void) => void;
  /** When the list area's library list reached the interface, in page milliseconds. */
  libraryDeliveredAt: () => number;
}

/**
 * Marks, in the page, when the library arrives (the answer of the songs query fully received, or
 * the first large songs snapshot), when a watched text arrives in a snapshot, and when the first
 * sidebar row is painted.
 */
function installArrivalMarks(): void {
  const marks = { libraryAt: 0, rowsPaintedAt: 0, deliveredAt: 0, snapshotAt: 0, lastMessageAt: 0, watchText: '' };
  // The list area carries the time (epoch milliseconds) its library list reached the interface.
  const libraryDeliveredAt = () =>
    Number(document.querySelector('[data-sidebar-scroll]')?.getAttribute('data-library-updated-at')) - performance.timeOrigin;
  // A message posted in the frame callback arrives once that frame has been painted.
  const afterPaint = (then: () => void) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => then();
      channel.port2.postMessage(0);
    });
  Object.assign(window, { listBench: marks, afterPaint, libraryDeliveredAt } satisfies ListBenchPage);
  const nativeFetch = window.fetch.bind(window);
  window.fetch = async (input, init) => {
    const response = await nativeFetch(input, init);
    const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
    if (!marks.libraryAt && url.includes('/v1/store/query') && String(init?.body ?? '').includes('"userSongs"')) {
      await response.clone().arrayBuffer();
      marks.libraryAt = performance.now();
    }
    return response;
  };
  const NativeSocket = window.WebSocket;
  window.WebSocket = class extends NativeSocket {
    constructor(url: string | URL, protocols?: string | string[]) {
      super(url, protocols);
      // Registered before the client's own handler, so it sees each message first.
      this.addEventListener('message', (event) => {
        marks.lastMessageAt = performance.now();
        if (typeof event.data !== 'string' || !event.data.includes('"snapshot"')) return;
        if (!marks.libraryAt && event.data.length > 500_000) marks.libraryAt = performance.now();
        if (marks.watchText && event.data.includes(marks.watchText)) marks.snapshotAt = performance.now();
      });
    }
  };
  const observer = new MutationObserver(() => {
    if (!document.querySelector('[data-sidebar-scroll] [data-song-id]')) return;
    observer.disconnect();
    afterPaint(() => {
      marks.rowsPaintedAt = performance.now();
      marks.deliveredAt = libraryDeliveredAt();
    });
  });
  document.addEventListener('DOMContentLoaded', () => observer.observe(document.body, { childList: true, subtree: true }));
}

interface Timing {
  /** From the library list reaching the interface until painted. */
  list: number;
  /** From the server's answer or snapshot being received until painted. */
  endToEnd: number;
}

/** How long after a snapshot carrying `text` a sidebar row showing it is painted. */
async function timeLiveUpdate(page: Page, text: string, write: () => Promise<void>): Promise<Timing> {
  await page.evaluate((watched) => {
    const state = window as unknown as ListBenchPage & { liveDone: Promise<Timing> };
    state.listBench.watchText = watched;
    state.listBench.snapshotAt = 0;
    state.liveDone = new Promise<Timing>((resolve, reject) => {
      window.setTimeout(() => reject(new Error(`no row showed "${watched}" within 30 s`)), 30_000);
      const area = document.querySelector('[data-sidebar-scroll]') as HTMLElement;
      const observer = new MutationObserver(() => {
        if (!area.textContent?.includes(watched)) return;
        observer.disconnect();
        state.afterPaint(() => {
          const paintedAt = performance.now();
          resolve({ list: paintedAt - state.libraryDeliveredAt(), endToEnd: paintedAt - state.listBench.snapshotAt });
        });
      });
      observer.observe(area, { childList: true, subtree: true, characterData: true });
    });
  }, text);
  await write();
  return page.evaluate(() => (window as unknown as { liveDone: Promise<Timing> }).liveDone);
}

/**
 * The work of each frame while an element scrolls by a fixed step per frame, from `from` pixels
 * on: frame start until painted.
 */
function scrollFrameTimes(page: Page, selector: string, from: number): Promise<number[]> {
  return page.evaluate(
    ({ selector, from, frames, step }) =>
      new Promise<number[]>((resolve) => {
        const element = document.querySelector(selector) as HTMLElement;
        element.scrollTop = from;
        const durations: number[] = [];
        let frameStart = 0;
        let count = 0;
        const channel = new MessageChannel();
        channel.port1.onmessage = () => durations.push(performance.now() - frameStart);
        const tick = (timestamp: number) => {
          frameStart = timestamp;
          channel.port2.postMessage(0);
          element.scrollTop += step;
          if (++count < frames) requestAnimationFrame(tick);
          // The first frames still settle the start position; they are left out.
          else setTimeout(() => resolve(durations.slice(5)), 100);
        };
        requestAnimationFrame(tick);
      }),
    { selector, from, frames: SCROLL_FRAMES_PER_ROUND, step: SCROLL_STEP_PX },
  );
}

/** Shows or hides the baseline's plain rows, which lie over the sidebar. */
function showPlainRows(page: Page, shown: boolean): Promise<void> {
  return page.evaluate((visible) => {
    (document.getElementById('plain-rows') as HTMLElement).style.display = visible ? '' : 'none';
  }, shown);
}

/** Waits until the live subscriptions are quiet: no message for 3 s (they renew 5 s after opening). */
async function waitForQuietSubscriptions(page: Page): Promise<void> {
  await expect
    .poll(() => page.evaluate(() => performance.now() - (window as unknown as { listBench: { lastMessageAt: number } }).listBench.lastMessageAt), {
      timeout: 60_000,
      intervals: [500],
    })
    .toBeGreaterThan(3000);
}

/** The baseline list: the library's JSON parsed and written as 10,000 plain rows; ms until painted. */
function renderPlainRows(page: Page, json: string): Promise<number> {
  return page.evaluate(
    (text) =>
      new Promise<number>((resolve) => {
        document.getElementById('plain-rows')?.remove();
        const start = performance.now();
        const { docs } = JSON.parse(text) as { docs: { id: string; data: { title: string; author: string } }[] };
        const list = document.createElement('div');
        list.id = 'plain-rows';
        list.style.cssText = 'position:fixed;left:0;top:148px;width:260px;height:600px;overflow-y:auto;z-index:1000;background:#fff';
        const rows = document.createDocumentFragment();
        for (const doc of docs) {
          const row = document.createElement('div');
          row.style.cssText = 'height:67px;box-sizing:border-box;padding:12px;border-bottom:1px solid #ddd';
          row.innerHTML = `<div><b></b></div><div></div>`;
          (row.firstChild!.firstChild as HTMLElement).textContent = doc.data.title;
          (row.lastChild as HTMLElement).textContent = doc.data.author;
          rows.append(row);
        }
        list.append(rows);
        document.body.append(list);
        (window as unknown as ListBenchPage).afterPaint(() => resolve(performance.now() - start));
      }),
    json,
  );
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values: number[], p: number) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

async function firstRender(account: Account): Promise<Timing> {
  const { page, close } = await openBrowser({ width: 1280, height: 860 });
  try {
    await page.addInitScript(installArrivalMarks);
    await page.goto('/');
    await signIn(page, account.email, account.password);
    const marks = () =>
      page.evaluate(
        () => (window as unknown as { listBench: { libraryAt: number; rowsPaintedAt: number; deliveredAt: number } }).listBench,
      );
    await expect.poll(async () => (await marks()).rowsPaintedAt, { timeout: 120_000 }).toBeGreaterThan(0);
    const { libraryAt, rowsPaintedAt, deliveredAt } = await marks();
    return { list: rowsPaintedAt - deliveredAt, endToEnd: rowsPaintedAt - libraryAt };
  } finally {
    await close();
  }
}

test('library lists with 10,000 songs', async () => {
  const account = await signUp(freshEmail('bench-lists'), 'correct-horse');
  const writes = libraryWrites(account);
  await commitAll(account, writes);
  const libraryJson = JSON.stringify({
    docs: writes.map((write) => ({ id: write.path.split('/')[1], path: write.path, data: 'data' in write ? write.data : {} })),
  });

  const first: Timing[] = [];
  for (let run = 0; run < FIRST_RENDER_RUNS; run++) first.push(await firstRender(account));

  const { page, close } = await openBrowser({ width: 1280, height: 860 });
  try {
    await page.addInitScript(installArrivalMarks);
    await page.goto('/');
    await signIn(page, account.email, account.password);
    await expect(page.locator('[data-sidebar-scroll] [data-song-id]').first()).toBeVisible({ timeout: 120_000 });
    // The live subscriptions open a second after sign-in and renew 5 s later.
    await page.waitForTimeout(7000);
    await waitForQuietSubscriptions(page);

    const live: Timing[] = [];
    for (let run = 0; run < LIVE_UPDATE_RUNS; run++) {
      const changed = `${FIRST_TITLE} edit ${run}`;
      live.push(
        await timeLiveUpdate(page, changed, () =>
          commit(account, [{ op: 'update', path: `userSongs/${account.uid}:song-0`, data: { title: changed, updatedAt: new Date().toISOString() } }]),
        ),
      );
    }
    const plainRender: number[] = [];
    for (let run = 0; run < BASELINE_RUNS; run++) plainRender.push(await renderPlainRows(page, libraryJson));

    // Rounds of the list and of the plain rows alternate, so both meet the same machine load.
    await waitForQuietSubscriptions(page);
    const scrolling: number[] = [];
    const plainScrolling: number[] = [];
    for (let round = 0; round < SCROLL_ROUNDS; round++) {
      const from = round * SCROLL_FRAMES_PER_ROUND * SCROLL_STEP_PX;
      await showPlainRows(page, false);
      scrolling.push(...(await scrollFrameTimes(page, '[data-sidebar-scroll]', from)));
      await showPlainRows(page, true);
      plainScrolling.push(...(await scrollFrameTimes(page, '#plain-rows', from)));
    }

    const base = median(plainRender);
    const baseFrame = median(plainScrolling);
    const overGoal = (frames: number[]) => frames.filter((ms) => ms > FRAME_GOAL_MS).length;
    const over = overGoal(scrolling);
    const lists = (timings: Timing[]) => timings.map((timing) => timing.list);
    const endToEnd = (timings: Timing[]) => timings.map((timing) => timing.endToEnd);
    const renderRow = (name: string, ms: number) =>
      `${name.padEnd(66)} ${ms.toFixed(1).padStart(8)} ${(ms / base).toFixed(2).padStart(7)}  < ${RENDER_GOAL_MS} ms ${ms < RENDER_GOAL_MS ? 'met' : 'MISSED'}`;
    const frameRow = (name: string, ms: number) => `${name.padEnd(66)} ${ms.toFixed(1).padStart(8)} ${(ms / baseFrame).toFixed(2).padStart(7)}`;
    console.log(
      [
        `library lists, ${LIBRARY_SIZE} songs in the library`,
        `render baseline: the same songs parsed from JSON into ${LIBRARY_SIZE} plain DOM rows until painted, median ${base.toFixed(1)} ms`,
        `${'measure'.padEnd(66)} ${'ms'.padStart(8)} ${'ratio'.padStart(7)}  goal`,
        renderRow(`first render: list delivered -> painted (median of ${FIRST_RENDER_RUNS} devices)`, median(lists(first))),
        renderRow('first render: answer received -> painted (end to end)', median(endToEnd(first))),
        renderRow(`live update: list delivered -> painted (median of ${LIVE_UPDATE_RUNS})`, median(lists(live))),
        renderRow('live update: list delivered -> painted (slowest)', Math.max(...lists(live))),
        renderRow('live update: snapshot received -> painted (end to end)', median(endToEnd(live))),
        `scroll baseline: the plain rows scrolled the same way, median frame ${baseFrame.toFixed(1)} ms, ` +
          `${overGoal(plainScrolling)} of ${plainScrolling.length} frames over ${FRAME_GOAL_MS} ms`,
        `scrolling ${SCROLL_STEP_PX} px per frame, ${scrolling.length} frames: frame start -> painted`,
        frameRow('  median frame', median(scrolling)),
        frameRow('  95th percentile frame', percentile(scrolling, 0.95)),
        frameRow('  slowest frame', Math.max(...scrolling)),
        `  frames over ${FRAME_GOAL_MS} ms: ${over} of ${scrolling.length} (goal: none) ${over === 0 ? 'met' : 'MISSED'}`,
      ].join('\n'),
    );
  } finally {
    await close();
  }
});
