import { expect, test } from '@playwright/test';
import { freshEmail, openBrowser, screenshot, type BrowserSession } from './browser';
import { expectRows, dragRow, openView, row } from './sidebarHelpers';
import { signIn } from './signIn';
import { commit, getDocument, queryWhere, signUp, songWrite, type Account } from './storeApi';

const PASSWORD = 'correct-horse';

let session: BrowserSession;
let ann: Account;
let bob: Account;

test.beforeEach(async () => {
  ann = await signUp(freshEmail('queue-ann'), PASSWORD);
  bob = await signUp(freshEmail('queue-bob'), PASSWORD);
  await commit(ann, [
    songWrite(ann, 'alpha', { title: 'Alpha' }),
    songWrite(ann, 'bravo', { title: 'Bravo' }),
    songWrite(ann, 'charlie', { title: 'Charlie' }),
  ]);
  // Bob's song, shared with Ann as a playlist shared with her would share it.
  await commit(bob, [songWrite(bob, 'delta', { title: 'Delta' }, [ann.uid])]);
  session = await openBrowser();
});

test.afterEach(async () => {
  await session.close();
});

/** Ann's queue entries by document id: key and order. */
async function annQueue(): Promise<Record<string, { songId: unknown; order: unknown }>> {
  const docs = await queryWhere(ann, 'queues', 'userId', ann.uid);
  return Object.fromEntries(Object.entries(docs).map(([id, data]) => [id, { songId: data.songId, order: data.order }]));
}

test('queue: add from the song page, reorder by drag with a shared song, complete and cancel', async () => {
  const { page } = session;
  const alpha = `${ann.uid}:alpha`;
  const bravo = `${ann.uid}:bravo`;
  const charlie = `${ann.uid}:charlie`;
  const delta = `${bob.uid}:delta`;
  const queueControl = page.locator('[data-queue-control]');

  await page.goto('/');
  await signIn(page, ann.email, PASSWORD);
  await expectRows(page, [alpha, bravo, charlie, delta]);

  // Add four songs, the shared one among them, from their pages.
  for (const id of [alpha, bravo, delta, charlie]) {
    await row(page, id).click();
    await queueControl.getByRole('button', { name: 'Add to Queue' }).click();
    await expect(queueControl.getByRole('button', { name: 'Complete' })).toBeVisible();
  }
  await expect(page.getByText('Song added to queue successfully!').first()).toBeVisible();
  await expect
    .poll(annQueue)
    .toEqual({
      [`${ann.uid}:alpha`]: { songId: 'alpha', order: 1000 },
      [`${ann.uid}:bravo`]: { songId: 'bravo', order: 2000 },
      [`${ann.uid}:${delta}`]: { songId: delta, order: 3000 },
      [`${ann.uid}:charlie`]: { songId: 'charlie', order: 4000 },
    });

  await openView(page, /Queue Songs\s*4/);
  await expect(page.locator('[data-view-menu]')).toHaveText('Queue Songs');
  await expectRows(page, [alpha, bravo, delta, charlie]);

  // Up onto Bravo (2000) with Alpha (1000) before it: the midpoint 1500.
  await dragRow(page, row(page, charlie), row(page, bravo));
  await expectRows(page, [alpha, charlie, bravo, delta]);
  // Down onto Bravo (2000) with Delta (3000) after it: 2500.
  await dragRow(page, row(page, alpha), row(page, bravo));
  await expectRows(page, [charlie, bravo, alpha, delta]);
  // The shared song onto the first row (1500): 500, under its key ownerId:songId.
  await dragRow(page, row(page, delta), row(page, charlie));
  await expectRows(page, [delta, charlie, bravo, alpha]);
  await expect.poll(async () => Object.values(await annQueue()).map((entry) => entry.order).sort()).toEqual([1500, 2000, 2500, 500].sort());
  expect((await annQueue())[`${ann.uid}:${delta}`]).toEqual({ songId: delta, order: 500 });
  await screenshot(page, 'queue-after-drag');

  // Crowded orders (500 and 505) are renumbered at the next drop onto the second of them.
  await commit(ann, [{ op: 'update', path: `queues/${ann.uid}:charlie`, data: { order: 505 } }]);
  await page.waitForTimeout(300);
  await dragRow(page, row(page, alpha), row(page, charlie));
  await expectRows(page, [delta, alpha, charlie, bravo]);
  await expect
    .poll(annQueue)
    .toEqual({
      [`${ann.uid}:${delta}`]: { songId: delta, order: 1000 },
      [`${ann.uid}:alpha`]: { songId: 'alpha', order: 2000 },
      [`${ann.uid}:charlie`]: { songId: 'charlie', order: 3000 },
      [`${ann.uid}:bravo`]: { songId: 'bravo', order: 4000 },
    });

  // Completing the shared song moves on to the next queued song and stamps nothing on Bob's song.
  await row(page, delta).click();
  await expect(page.locator('[data-song-title]')).toHaveText('Delta');
  await queueControl.getByRole('button', { name: 'Complete' }).click();
  await expect(page.getByText('Song marked as played successfully!').first()).toBeVisible();
  await expect(page.locator('[data-song-title]')).toHaveText('Alpha');
  await expectRows(page, [alpha, charlie, bravo]);

  // Completing an own song stamps its played time.
  await queueControl.getByRole('button', { name: 'Complete' }).click();
  await expect(page.locator('[data-song-title]')).toHaveText('Charlie');
  await queueControl.getByRole('button', { name: 'Cancel' }).click();
  await expect(page.getByText('Song removed from queue successfully!').first()).toBeVisible();
  await expect(page.locator('[data-song-title]')).toHaveText('Bravo');
  // The last song of the queue: the page stays on it.
  await queueControl.getByRole('button', { name: 'Complete' }).click();
  await expect(queueControl.getByRole('button', { name: 'Add to Queue' })).toBeVisible();
  await expect(page.locator('[data-song-title]')).toHaveText('Bravo');
  await expect(page.getByText('No songs in queue')).toBeVisible();
  await expect.poll(annQueue).toEqual({});

  const playedAt = async (account: Account, songId: string) =>
    (await getDocument(account, `userSongs/${account.uid}:${songId}`))?.lastPlayedDatetime ?? null;
  for (const songId of ['alpha', 'bravo']) {
    const played = Date.parse(String(await playedAt(ann, songId)));
    expect(Math.abs(Date.now() - played)).toBeLessThan(60_000);
  }
  expect(await playedAt(ann, 'charlie')).toBeNull();
  expect(await playedAt(bob, 'delta')).toBeNull();

  // The 12-hour filter hides the two songs just played.
  await openView(page, /All Songs/);
  await expectRows(page, [alpha, bravo, charlie, delta]);
  await page.locator('[data-filter-non-played]').click();
  await expect(page.getByText('Not played in 12h')).toBeVisible();
  await expectRows(page, [charlie, delta]);
  await screenshot(page, 'queue-played-filter');
});
