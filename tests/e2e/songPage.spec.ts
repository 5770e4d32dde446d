import { expect, test, type Page } from '@playwright/test';
import { createHash } from 'node:crypto';
import { freshEmail, openBrowser, screenshot, type BrowserSession } from './browser';
import { expectRows, row } from './sidebarHelpers';
import { signIn } from './signIn';
import { commit, getDocument, signUp, songWrite, type Account } from './storeApi';

const PASSWORD = 'correct-horse';

/** A line whose chord names are much longer than the syllables under them. */
const DENSE_LINE = '[Cmaj7]a[G7sus4]b[Dm7b5]c[Am7]d[F#m7]e[Bbmaj7]f[Ebadd9]g[E7]h [Cadd9]i[Gsus2]j[A7]k';

const sessions: BrowserSession[] = [];
async function browser(options?: Parameters<typeof openBrowser>[0]): Promise<Page> {
  const session = await openBrowser(options);
  sessions.push(session);
  return session.page;
}
test.afterEach(async () => {
  await Promise.all(sessions.splice(0).map((session) => session.close()));
});

async function signedInAs(account: Account, options?: Parameters<typeof openBrowser>[0]): Promise<Page> {
  const page = await browser(options);
  await page.goto('/');
  await signIn(page, account.email, account.password);
  return page;
}

function songTitle(page: Page) {
  return page.locator('[data-song-title]');
}

function chordNames(page: Page): Promise<string[]> {
  return page.locator('.song-content .chord-name').allTextContents();
}

function md5(text: string): string {
  return createHash('md5').update(text, 'utf8').digest('hex');
}

/** Chord name boxes of each line, as laid out in the page. */
function chordBoxesByLine(page: Page) {
  return page.locator('.song-content .line-with-chords').evaluateAll((lines) =>
    lines.map((line) =>
      Array.from(line.querySelectorAll('.chord-name')).map((name) => {
        const box = name.getBoundingClientRect();
        return { left: box.left, right: box.right, top: box.top, shift: parseFloat((name as HTMLElement).style.marginLeft) || 0 };
      }),
    ),
  );
}

/** The smallest gap between neighbouring chord boxes of one visual row, over the whole sheet. */
async function smallestChordGap(page: Page): Promise<{ gap: number; pushed: number }> {
  const lines = await chordBoxesByLine(page);
  let gap = Infinity;
  let pushed = 0;
  for (const boxes of lines) {
    for (let index = 1; index < boxes.length; index++) {
      if (boxes[index].shift > 0) pushed += 1;
      if (Math.abs(boxes[index].top - boxes[index - 1].top) < 1) gap = Math.min(gap, boxes[index].left - boxes[index - 1].right);
    }
  }
  return { gap, pushed };
}

async function pressOverlayButton(page: Page, name: string): Promise<void> {
  await page.mouse.move(600, 400);
  await page.mouse.move(620, 420);
  await page.locator('.detail-overlay').getByRole('button', { name }).click();
}

test('a new song is created, edited and saved, and shows in the list and the author view', async () => {
  const ann = await signUp(freshEmail('song-ann'), PASSWORD);
  // Without the external index the empty library offers the new-song helper.
  await commit(ann, [{ op: 'set', path: `users/${ann.uid}`, data: { email: ann.email, externalNotAllowed: true } }]);
  const page = await signedInAs(ann);

  await page.getByRole('button', { name: 'Create new song' }).click();
  const editor = page.locator('#song-editor-dialog');
  await expect(editor).toBeVisible();
  await expect(editor.getByLabel('Title')).toHaveValue('New song');
  await expect(editor.getByRole('button', { name: 'Save' })).toHaveAttribute('aria-disabled', 'true');

  await editor.getByLabel('Title').fill('Zebra Crossing');
  await editor.getByLabel('Author').fill('Ann Author ');
  await editor.getByLabel('Content').fill('{soc}\n[G]Walk a[D]cross\n{eoc}\n');
  // A space typed into the text area is text, not the scrolling key.
  await editor.getByLabel('Content').press('End');
  await editor.getByLabel('Content').press('Space');
  await expect(page.locator('.scrolling-controls [data-scrolling]')).toHaveCount(0);

  // Escape does not close a changed editor; the close button asks, and cancel keeps the edits.
  await page.keyboard.press('Escape');
  await expect(editor).toBeVisible();
  await editor.getByRole('button', { name: 'Close modal' }).click();
  const question = page.locator('#unsaved-changes-dialog');
  await expect(question.getByText('You have unsaved changes. What would you like to do?')).toBeVisible();
  await question.getByRole('button', { name: 'Close modal' }).click();
  await expect(question).toBeHidden();
  await expect(editor.getByLabel('Author')).toHaveValue('Ann Author ');

  await editor.getByRole('button', { name: 'Save' }).click();
  await expect(page.getByText('Song has been saved successfully!')).toBeVisible();
  await expect(editor).toBeHidden();
  await expect(songTitle(page)).toHaveText('Zebra Crossing');
  expect(await chordNames(page)).toEqual(['G', 'D']);

  const [songDocumentId] = await page.locator('[data-sidebar-scroll] [data-song-id]').evaluateAll((rows) =>
    rows.map((element) => element.getAttribute('data-song-id')),
  );
  await expect(row(page, songDocumentId!)).toContainText('Zebra Crossing');
  const stored = await getDocument(ann, `userSongs/${songDocumentId}`);
  expect(stored).toMatchObject({ title: 'Zebra Crossing', author: 'Ann Author', authorId: md5('Ann Author') });
  expect(stored?.content).toBe('{soc}\n[G]Walk a[D]cross\n{eoc}');

  // The author opens the author view, which lists the song.
  await page.locator('[data-song-author]').click();
  await expect(page.locator('[data-view-menu]')).toHaveText('Ann Author');
  await expectRows(page, [songDocumentId!]);
  await screenshot(page, 'song-page-after-edit');
});

test('arrow keys wrap round the list, ask about pending edits first, and deleting opens the next song', async () => {
  const ann = await signUp(freshEmail('song-keys'), PASSWORD);
  await commit(ann, ['alpha', 'bravo', 'charlie'].map((id) => songWrite(ann, id, { title: id[0].toUpperCase() + id.slice(1) })));
  const page = await signedInAs(ann);
  const ids = ['alpha', 'bravo', 'charlie'].map((id) => `${ann.uid}:${id}`);
  await expectRows(page, ids);

  // Next and previous wrap round the list.
  await row(page, ids[2]).click();
  await expect(songTitle(page)).toHaveText('Charlie');
  await page.keyboard.press('ArrowDown');
  await expect(songTitle(page)).toHaveText('Alpha');
  await expect(page).toHaveURL(/\/song\/alpha$/);
  await page.keyboard.press('ArrowUp');
  await expect(songTitle(page)).toHaveText('Charlie');

  await page.getByRole('button', { name: 'Edit Song' }).click();
  const editor = page.locator('#song-editor-dialog');
  await editor.getByLabel('Title').fill('Charlie Changed');
  await editor.getByRole('heading', { name: 'Edit Song' }).click();
  await page.keyboard.press('ArrowDown');
  const question = page.locator('#unsaved-changes-dialog');
  await expect(question).toBeVisible();
  await expect(songTitle(page)).toHaveText('Charlie');
  await question.getByRole('button', { name: 'Save' }).click();
  await expect(songTitle(page)).toHaveText('Alpha');
  await expect.poll(async () => (await getDocument(ann, `userSongs/${ids[2]}`))?.title).toBe('Charlie Changed');
  expect((await getDocument(ann, `userSongs/${ids[0]}`))?.title).toBe('Alpha');

  // Deleting asks first, then the next song opens and the deleted one leaves the list.
  await page.getByRole('button', { name: 'Delete Song' }).click();
  const confirm = page.locator('#delete-song-dialog');
  await expect(confirm.getByText('Are you sure you want to delete "Alpha"? This action cannot be undone.')).toBeVisible();
  await confirm.getByRole('button', { name: 'Delete Song' }).click();
  await expect(page.getByText('Song has been deleted successfully!')).toBeVisible();
  await expect(songTitle(page)).toHaveText('Bravo');
  await expectRows(page, [ids[1], ids[2]]);
  expect(await getDocument(ann, `userSongs/${ids[0]}`)).toBeNull();
});

test('transposing an own song reaches a second signed-in browser; "Set as default" folds it into the text', async () => {
  const ann = await signUp(freshEmail('song-transpose'), PASSWORD);
  await commit(ann, [songWrite(ann, 'tune', { title: 'Tune', content: '[C]One [Am]two [F#]three' })]);
  const first = await signedInAs(ann);
  const second = await signedInAs(ann);
  for (const page of [first, second]) {
    await row(page, `${ann.uid}:tune`).click();
    await expect.poll(() => chordNames(page)).toEqual(['C', 'Am', 'F♯']);
  }

  const transpose = first.getByRole('button', { name: 'Transpose' });
  await expect(transpose).toHaveText('+0');
  await transpose.click();
  await first.getByRole('button', { name: '+1' }).click();
  await first.getByRole('button', { name: '+1' }).click();
  await expect(transpose).toHaveText('+2');
  await expect.poll(() => chordNames(first)).toEqual(['D', 'Hm', 'G♯']);

  await expect(second.getByRole('button', { name: 'Transpose' })).toHaveText('+2');
  await expect.poll(() => chordNames(second)).toEqual(['D', 'Hm', 'G♯']);

  await first.getByRole('button', { name: 'Set as default' }).click();
  await expect(transpose).toHaveText('+0');
  await expect(second.getByRole('button', { name: 'Transpose' })).toHaveText('+0');
  await expect.poll(() => chordNames(second)).toEqual(['D', 'Hm', 'G♯']);
  expect(await getDocument(ann, `userSongs/${ann.uid}:tune`)).toMatchObject({ transpose: 0, content: '[D]One [Hm]two [G#]three' });
});

test('the measuring pass leaves no chord boxes overlapping at the smallest and largest font size', async () => {
  const ann = await signUp(freshEmail('song-dense'), PASSWORD);
  const content = `{sov: 1}\n${DENSE_LINE}\nplain words in between\n${DENSE_LINE}\n{eov}`;
  await commit(ann, [songWrite(ann, 'dense', { title: 'Dense', content })]);
  const page = await signedInAs(ann);
  await row(page, `${ann.uid}:dense`).click();
  await expect(songTitle(page)).toHaveText('Dense');

  // From the default size the first press gives 0.6, six more give 1.9.
  const sizes: [number, number][] = [[1, 0.6], [6, 1.9]];
  for (const [presses, size] of sizes) {
    for (let press = 0; press < presses; press++) await pressOverlayButton(page, 'Font Size');
    await expect(page.locator('.song-content')).toHaveAttribute('style', `font-size: ${size}em;`);
    await expect.poll(async () => (await smallestChordGap(page)).pushed).toBeGreaterThan(0);
    const { gap } = await smallestChordGap(page);
    expect(gap).toBeGreaterThanOrEqual(1.5);
    // The lyrics stay together: the chord anchors take no room in the text.
    await expect(page.locator('.song-content .line-with-chords').first()).toHaveText(/^Cmaj7aG7sus4b/);
    await screenshot(page, `song-dense-${size}`);
  }
});

test('two columns are balanced without splitting a block, in light and dark', async () => {
  const ann = await signUp(freshEmail('song-columns'), PASSWORD);
  const verses = Array.from({ length: 7 }, (_, index) =>
    [`{sov: ${index + 1}}`, ...Array.from({ length: 2 + (index % 4) }, (_, line) => `[Am]Line ${line + 1} of [C]verse ${index + 1}`), '{eov}'].join('\n'),
  );
  const content = ['{soc}', '[F]Chorus [G]line one', '[F]Chorus [G]line two', '{eoc}', ...verses, '{c: Repeat}', '{chorus}'].join('\n');
  await commit(ann, [songWrite(ann, 'long', { title: 'Columns', author: 'Ann', content })]);
  const page = await signedInAs(ann);
  await row(page, `${ann.uid}:long`).click();
  await expect(songTitle(page)).toHaveText('Columns');
  await screenshot(page, 'song-page-light-one-column');

  await pressOverlayButton(page, 'Toggle Layout');
  const sheet = page.locator('.song-content');
  await expect(sheet).toHaveClass(/two-column/);
  const layout = await sheet.evaluate((root) => {
    const middle = root.getBoundingClientRect().left + root.getBoundingClientRect().width / 2;
    const blocks = Array.from(root.children).map((block) => ({
      left: block.getBoundingClientRect().left,
      height: block.getBoundingClientRect().height,
      fragments: block.getClientRects().length,
    }));
    const sum = (column: typeof blocks) => column.reduce((total, block) => total + block.height, 0);
    return {
      first: sum(blocks.filter((block) => block.left < middle)),
      second: sum(blocks.filter((block) => block.left >= middle)),
      tallest: Math.max(...blocks.map((block) => block.height)),
      fragments: blocks.map((block) => block.fragments),
    };
  });
  expect(layout.second).toBeGreaterThan(0);
  expect(Math.abs(layout.first - layout.second)).toBeLessThanOrEqual(layout.tallest);
  expect(layout.fragments.every((count) => count === 1)).toBe(true);
  await screenshot(page, 'song-page-light-two-columns');

  // The column choice is kept per song, across a reload, in the dark scheme too.
  await page.evaluate(() => localStorage.setItem('color-scheme-value', 'dark'));
  await page.reload();
  await expect(songTitle(page)).toHaveText('Columns');
  await expect(sheet).toHaveClass(/two-column/);
  await expect(sheet).toHaveClass(/night-mode/);
  await screenshot(page, 'song-page-dark-two-columns');
  await pressOverlayButton(page, 'Toggle Layout');
  await expect(sheet).not.toHaveClass(/two-column/);
  await screenshot(page, 'song-page-dark-one-column');
});

test('automatic scrolling moves the page and holds still after a wheel movement', async () => {
  const ann = await signUp(freshEmail('song-scroll'), PASSWORD);
  const content = Array.from({ length: 150 }, (_, index) => `[C]Line number [G]${index + 1}`).join('\n');
  await commit(ann, [songWrite(ann, 'scroll', { title: 'Scrolling', content })]);
  const page = await signedInAs(ann);
  await row(page, `${ann.uid}:scroll`).click();
  await expect(songTitle(page)).toHaveText('Scrolling');
  const content_ = page.locator('[data-content-container]');
  const top = () => content_.evaluate((element) => element.scrollTop);

  // The shortest duration, so that the page moves fast enough to watch.
  await page.mouse.move(600, 400);
  await page.mouse.move(640, 420);
  const slider = page.locator('.scrolling-controls [role="slider"]');
  await expect(slider).toBeVisible();
  await slider.focus();
  await page.keyboard.press('Home');
  await expect(page.locator('[data-scroll-duration]')).toHaveText('1:00');

  await page.locator('[data-song-title]').click();
  await page.keyboard.press('Space');
  await expect.poll(top).toBeGreaterThan(30);

  // The page's position at every frame, and when the wheel turned, recorded in the page itself.
  await page.evaluate(() => {
    const container = document.querySelector('[data-content-container]')!;
    const record = { wheelAt: -1, samples: [] as [number, number][] };
    (window as unknown as { scrollRecord: typeof record }).scrollRecord = record;
    container.addEventListener('wheel', () => (record.wheelAt = performance.now()), { once: true });
    const sample = () => {
      record.samples.push([performance.now(), container.scrollTop]);
      if (record.wheelAt < 0 || performance.now() - record.wheelAt < 1500) requestAnimationFrame(sample);
    };
    sample();
  });
  await page.mouse.move(600, 400);
  await page.mouse.wheel(0, -10);
  const { wheelAt, samples } = await page.waitForFunction(() => {
    const record = (window as unknown as { scrollRecord: { wheelAt: number; samples: [number, number][] } }).scrollRecord;
    const last = record.samples[record.samples.length - 1][0];
    return record.wheelAt > 0 && last - record.wheelAt >= 1500 ? record : null;
  }).then((handle) => handle.jsonValue());
  const positionsBetween = (from: number, to: number) =>
    samples.filter(([time]) => time >= wheelAt + from && time <= wheelAt + to).map(([, position]) => position);
  // Held still from just after the wheel until the 250 ms pause is nearly over ...
  const held = positionsBetween(60, 220);
  expect(held.length).toBeGreaterThan(2);
  expect(Math.max(...held) - Math.min(...held)).toBeLessThan(1.5);
  // ... then on again from there.
  const resumed = positionsBetween(1300, 1500);
  expect(Math.min(...resumed)).toBeGreaterThan(Math.max(...held) + 20);
  await screenshot(page, 'song-page-scrolling');

  await page.keyboard.press('Space');
  await page.waitForTimeout(100);
  const stopped = await top();
  await page.waitForTimeout(300);
  expect(await top()).toBe(stopped);
});

test('on a narrow screen the toolbar collapses behind a menu button and opens as a second header row', async () => {
  const ann = await signUp(freshEmail('song-narrow'), PASSWORD);
  await commit(ann, [songWrite(ann, 'narrow', { title: 'Narrow', content: '[C]la [G]la' })]);
  const page = await signedInAs(ann);
  await row(page, `${ann.uid}:narrow`).click();
  await page.setViewportSize({ width: 420, height: 800 });
  // The sidebar covers a mobile-width page; a click on the content closes it.
  await expect(songTitle(page)).toHaveText('Narrow');
  await page.locator('[data-content-container]').click({ position: { x: 10, y: 300 } });
  await expect(page.locator('[data-sidebar]')).toHaveCSS('left', '-260px');

  const toolbar = page.locator('[data-song-toolbar]');
  await expect(toolbar.getByRole('button', { name: 'Search' })).toBeVisible();
  await expect(toolbar.getByRole('button', { name: 'Transpose' })).toHaveCount(0);
  await toolbar.getByRole('button', { name: 'Menu' }).click();
  await expect(page.locator('[data-header]')).toHaveCSS('height', '100px');
  await expect(page.getByRole('button', { name: 'Transpose' })).toBeVisible();
  await screenshot(page, 'song-page-narrow-menu');
});

test('an unknown song id ends in the not-found text; the exported-song page shows its failed request', async () => {
  const ann = await signUp(freshEmail('song-unknown'), PASSWORD);
  const page = await signedInAs(ann);
  await page.goto('/song/no-such-song');
  await expect(page.getByRole('heading', { name: 'Song not found' })).toBeVisible();
  await expect(page.getByText("The song you're looking for doesn't exist or has been removed.")).toBeVisible();

  await page.goto('/export/nobody:nothing');
  await expect(page.locator('[data-export-error]')).toHaveText(/^Error: /);
});
