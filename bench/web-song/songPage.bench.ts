/**
 * Song page timings with 10,000 songs in the library, each from the user's action (a click or
 * a key press) until the new sheet is laid out, its chord names measured and pushed apart, and
 * the next frame has begun. Baseline: the same song parsed and drawn as HTML by chordsheetjs in
 * the same page, also until the next frame.
 */
import { expect, test, type Page } from '@playwright/test';
import path from 'node:path';
import { freshEmail, openBrowser } from '../../tests/e2e/browser';
import { signIn } from '../../tests/e2e/signIn';
import { commitAll, signUp, songWrite, type Account, type Write } from '../../tests/e2e/storeApi';

const LIBRARY_SIZE = 10_000;
const WARM_RUNS = 10;
const GOAL_MS = 50;
/** A sheet that has not been measured by then counts as a failure, not as a figure. */
const MEASURE_TIMEOUT_MS = 30_000;

const CHORDS = ['Cmaj7', 'G7sus4', 'Am7', 'Dm7b5', 'F#m7', 'Bbmaj7', 'E7', 'Hm', 'Cadd9', 'Gsus2'];
const WORDS = ['love', 'is', 'a', 'river', 'running', 'down', 'to', 'the', 'sea', 'tonight', 'and', 'we'];

/** A 120-line song with 400 chords: 15 blocks of 8 lines, 80 lines with 3 chords and 40 with 4. */
function denseSong(seed: number): string {
  const lines: string[] = [];
  let chord = seed;
  for (let block = 0; block < 15; block++) {
    lines.push(block % 3 === 1 ? '{soc}' : `{sov: ${block + 1}}`);
    for (let line = 0; line < 8; line++) {
      const chordCount = (block * 8 + line) % 3 === 0 ? 4 : 3;
      const words = Array.from({ length: 8 }, (_, index) => WORDS[(seed + block + line + index) % WORDS.length]);
      const pieces = words.map((word, index) =>
        index % 2 === 0 && index / 2 < chordCount ? `[${CHORDS[chord++ % CHORDS.length]}]${word}` : word,
      );
      lines.push(pieces.join(' '));
    }
    lines.push(block % 3 === 1 ? '{eoc}' : '{eov}');
  }
  return lines.join('\n');
}

async function seedLibrary(account: Account): Promise<void> {
  const writes: Write[] = [
    songWrite(account, 'dense-a', { title: '0 Dense A', content: denseSong(0) }),
    songWrite(account, 'dense-b', { title: '0 Dense B', content: denseSong(5) }),
  ];
  for (let index = writes.length; index < LIBRARY_SIZE; index++) {
    writes.push(songWrite(account, `song-${index}`, { title: `Song ${index}`, author: `Author ${index % 300}` }));
  }
  await commitAll(account, writes);
}

/**
 * Runs `act` and gives the milliseconds from the start event (a click or keydown, caught first)
 * until the sheet titled `title` has had its chord names pushed apart and a frame has begun.
 */
async function timeUntilMeasured(page: Page, title: string, startEvent: 'click' | 'keydown', act: () => Promise<void>): Promise<number> {
  await page.evaluate(
    ({ title, startEvent, timeout }) => {
      const state = window as unknown as { benchDone: Promise<number> };
      state.benchDone = new Promise<number>((resolve, reject) => {
        setTimeout(() => reject(new Error(`"${title}" was not measured within ${timeout} ms`)), timeout);
        let start = 0;
        window.addEventListener(startEvent, () => (start = performance.now()), { capture: true, once: true });
        // Margins written onto chord names of the new song come from the measuring pass alone:
        // a song that was not measured yet is drawn without any.
        const observer = new MutationObserver((records) => {
          const pushed = records.some(
            (record) => record.target instanceof HTMLElement && record.target.matches('.chord-name') && record.target.style.marginLeft !== '',
          );
          if (!pushed || document.querySelector('[data-song-title]')?.textContent !== title) return;
          observer.disconnect();
          requestAnimationFrame(() => resolve(performance.now() - start));
        });
        observer.observe(document.body, { subtree: true, attributes: true, attributeFilter: ['style'] });
      });
    },
    { title, startEvent, timeout: MEASURE_TIMEOUT_MS },
  );
  await act();
  return page.evaluate(() => (window as unknown as { benchDone: Promise<number> }).benchDone);
}

/** Milliseconds for chordsheetjs to parse the song and draw it as HTML in the page, until a frame begins. */
function baselineRender(page: Page, content: string): Promise<number> {
  return page.evaluate(async (text) => {
    const { ChordProParser, HtmlDivFormatter } = (window as unknown as { ChordSheetJS: typeof import('chordsheetjs') }).ChordSheetJS;
    const host = document.createElement('div');
    host.style.cssText = 'position:absolute;left:0;top:0;width:900px;visibility:hidden';
    document.body.append(host);
    const start = performance.now();
    host.innerHTML = new HtmlDivFormatter().format(new ChordProParser().parse(text));
    void host.offsetHeight;
    const elapsed = await new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now() - start)));
    host.remove();
    return elapsed;
  }, content);
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** Shows the home page inside the running interface, as the router would after a link. */
async function goHome(page: Page): Promise<void> {
  await page.evaluate(() => {
    window.history.pushState({}, '', '/');
    window.dispatchEvent(new PopStateEvent('popstate'));
  });
  await expect(page.locator('[data-home-page]')).toBeVisible();
}

test('song page with 10,000 songs in the library', async () => {
  const account = await signUp(freshEmail('bench-song'), 'correct-horse');
  await seedLibrary(account);
  const { page, close } = await openBrowser({ width: 1280, height: 860 });
  try {
    await page.goto('/');
    await signIn(page, account.email, account.password);
    const denseA = page.locator(`[data-sidebar-scroll] [data-song-id="${account.uid}:dense-a"]`);
    await expect(denseA).toBeVisible({ timeout: 120_000 });
    await page.addScriptTag({ path: path.join(process.env.NODE_PATH ?? 'node_modules', 'chordsheetjs/lib/bundle.min.js') });

    const cold = await timeUntilMeasured(page, '0 Dense A', 'click', () => denseA.click());
    const open: number[] = [];
    for (let run = 0; run < WARM_RUNS; run++) {
      await goHome(page);
      open.push(await timeUntilMeasured(page, '0 Dense A', 'click', () => denseA.click()));
    }
    const next: number[] = [];
    for (let run = 0; run < WARM_RUNS; run++) {
      next.push(await timeUntilMeasured(page, '0 Dense B', 'keydown', () => page.keyboard.press('ArrowDown')));
      await page.keyboard.press('ArrowUp');
      await expect(page.locator('[data-song-title]')).toHaveText('0 Dense A');
    }
    const baseline: number[] = [];
    for (let run = 0; run < WARM_RUNS; run++) baseline.push(await baselineRender(page, denseSong(run % 2 === 0 ? 0 : 5)));
    const base = median(baseline);

    const rows: [string, number][] = [
      ['open the 120-line, 400-chord song (first time, parse included)', cold],
      [`open the same song again (median of ${WARM_RUNS})`, median(open)],
      [`ArrowDown to the next 120-line song (median of ${WARM_RUNS})`, median(next)],
    ];
    const lines = [
      `song page, ${LIBRARY_SIZE} songs in the library; baseline: chordsheetjs parse + HTML of the same song, median ${base.toFixed(1)} ms`,
      `${'measure'.padEnd(68)} ${'ms'.padStart(8)} ${'ratio'.padStart(7)}  goal`,
      ...rows.map(
        ([name, ms]) =>
          `${name.padEnd(68)} ${ms.toFixed(1).padStart(8)} ${(ms / base).toFixed(2).padStart(7)}  < ${GOAL_MS} ms ${ms < GOAL_MS ? 'met' : 'MISSED'}`,
      ),
    ];
    console.log(lines.join('\n'));
  } finally {
    await close();
  }
});
