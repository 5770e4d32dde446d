import { expect, test } from '@playwright/test';
import { freshEmail, openBrowser, screenshot, type BrowserSession } from './browser';
import { expectRows, openView, row } from './sidebarHelpers';
import { signIn } from './signIn';
import { commit, newDocumentId, signUp, songWrite, type Account } from './storeApi';

const PASSWORD = 'correct-horse';
const HOUR = 3_600_000;

let session: BrowserSession;
let ann: Account;
let bob: Account;
let annPlaylist: string;
let bobPlaylist: string;

test.beforeEach(async () => {
  ann = await signUp(freshEmail('lists-ann'), PASSWORD);
  bob = await signUp(freshEmail('lists-bob'), PASSWORD);
  annPlaylist = newDocumentId();
  bobPlaylist = newDocumentId();
  const now = new Date().toISOString();
  await commit(ann, [
    songWrite(ann, 'ten', { title: 'Song 10', author: 'Zed' }),
    songWrite(ann, 'two', { title: 'song 2' }),
    songWrite(ann, 'one', { title: 'Song 1', author: 'Zed' }),
    songWrite(ann, 'recent', { title: 'Played', author: 'Zed', lastPlayedDatetime: new Date(Date.now() - HOUR).toISOString() }),
    songWrite(ann, 'earlier', { title: 'Old played', lastPlayedDatetime: new Date(Date.now() - 13 * HOUR).toISOString() }),
    // Both users took song "ext1" from the external index.
    songWrite(ann, 'ext1', { title: 'X from the index' }),
    {
      op: 'set',
      path: `playlists/${annPlaylist}`,
      data: { title: 'Mine', userId: ann.uid, color: '#ce6c6c', collaborators: [], isShared: false, shareUserIds: [], createdAt: now, updatedAt: now },
    },
    {
      op: 'set',
      path: `playlistsSongs/${newDocumentId()}`,
      data: { songId: 'one', playlistId: annPlaylist, userId: ann.uid, order: 1000, addedAt: now, shareUserIds: [] },
    },
  ]);
  // Bob shares a playlist holding his copy of "ext1" with Ann.
  await commit(bob, [
    songWrite(bob, 'ext1', { title: 'X from the index' }, [ann.uid]),
    {
      op: 'set',
      path: `playlists/${bobPlaylist}`,
      data: { title: 'Bob list', userId: bob.uid, color: '#53b367', collaborators: [ann.email], isShared: true, shareUserIds: [ann.uid], createdAt: now, updatedAt: now },
    },
    {
      op: 'set',
      path: `playlistsSongs/${newDocumentId()}`,
      data: { songId: 'ext1', playlistId: bobPlaylist, userId: bob.uid, order: 1000, addedAt: now, shareUserIds: [ann.uid] },
    },
  ]);
  session = await openBrowser();
});

test.afterEach(async () => {
  await session.close();
});

const stripeOf = (page: BrowserSession['page'], id: string) =>
  row(page, id).locator('span').first().evaluate((stripe) => getComputedStyle(stripe).backgroundColor);

test('library lists: natural order, stripes, both filters, the menu with its counts and the author view', async () => {
  const { page } = session;
  const id = (owner: Account, songId: string) => `${owner.uid}:${songId}`;
  await page.goto('/');
  await signIn(page, ann.email, PASSWORD);

  const titlesInOrder = [id(ann, 'earlier'), id(ann, 'recent'), id(ann, 'one'), id(ann, 'two'), id(ann, 'ten')];
  await expect.poll(async () => (await page.locator('[data-sidebar-scroll] [data-song-id]').count())).toBe(7);
  const shown = await page
    .locator('[data-sidebar-scroll] [data-song-id]')
    .evaluateAll((rows) => rows.map((element) => element.getAttribute('data-song-id')));
  expect(shown.slice(0, 5)).toEqual(titlesInOrder);
  expect(new Set(shown.slice(5))).toEqual(new Set([id(ann, 'ext1'), id(bob, 'ext1')]));

  // Stripes in the playlist colours; the shared song carries the sharing symbol.
  await expect.poll(() => stripeOf(page, id(ann, 'one'))).toBe('rgb(206, 108, 108)');
  await expect.poll(() => stripeOf(page, id(bob, 'ext1'))).toBe('rgb(83, 179, 103)');
  expect(await stripeOf(page, id(ann, 'ext1'))).toBe('rgba(0, 0, 0, 0)');
  await expect(row(page, id(bob, 'ext1')).locator('svg')).toHaveCount(1);
  await expect(row(page, id(ann, 'ext1')).locator('svg')).toHaveCount(0);
  await screenshot(page, 'lists-all-songs');

  // The 12-hour filter hides the song played an hour ago, not the one played 13 hours ago.
  await page.locator('[data-filter-non-played]').click();
  await expect(page.getByText('Not played in 12h')).toBeVisible();
  await expect(row(page, id(ann, 'recent'))).toHaveCount(0);
  await expect(row(page, id(ann, 'earlier'))).toHaveCount(1);
  await page.locator('[data-filter-non-played]').click();
  await expect(row(page, id(ann, 'recent'))).toHaveCount(1);

  // The playlist filter hides Bob's copy of the shared index song and keeps Ann's.
  await page.locator('[data-playlist-filter]').click();
  const dialog = page.locator('#playlist-filter-dialog');
  await expect(dialog.getByRole('checkbox')).toHaveText(['Bob list', 'Mine']);
  await dialog.getByRole('checkbox', { name: 'Bob list' }).click();
  await dialog.getByRole('button', { name: 'Filter', exact: true }).click();
  await expect(row(page, id(bob, 'ext1'))).toHaveCount(0);
  await expect(row(page, id(ann, 'ext1'))).toHaveCount(1);
  await page.locator('[data-playlist-filter]').click();
  await expect(dialog.getByRole('checkbox', { name: 'Bob list' })).toHaveAttribute('aria-checked', 'true');
  await dialog.getByRole('button', { name: 'Clear filter' }).click();
  await expect(row(page, id(bob, 'ext1'))).toHaveCount(1);

  // The menu: counts, playlists in natural order, authors with their counts.
  await page.locator('[data-view-menu]').click();
  const menu = page.getByRole('menu');
  await expect(menu.getByRole('menuitem', { name: /All Songs/ })).toContainText('7');
  await expect(menu.getByRole('menuitem', { name: /Queue Songs/ })).toContainText('0');
  await expect(menu.locator('[data-playlist-id]')).toHaveText(['Bob list1', 'Mine1']);
  await expect(menu.getByRole('menuitem', { name: /Unknown Author/ })).toContainText('4');
  await expect(menu.getByRole('menuitem', { name: /Zed/ })).toContainText('3');
  await screenshot(page, 'lists-menu');
  await menu.getByRole('menuitem', { name: /Zed/ }).click();
  await expect(page.locator('[data-view-menu]')).toHaveText('Zed');
  await expectRows(page, [id(ann, 'recent'), id(ann, 'one'), id(ann, 'ten')]);

  // A shared playlist shows its owner's songs; the queue view is empty.
  await openView(page, /Bob list/);
  await expectRows(page, [id(bob, 'ext1')]);
  await openView(page, /Queue Songs/);
  await expect(page.getByText('No songs in queue')).toBeVisible();

  // Clicking a row opens the song: an own one under its song id, a shared one under its document id.
  await openView(page, /All Songs/);
  await row(page, id(ann, 'ten')).click();
  await expect(page).toHaveURL(/\/song\/ten$/);
  await expect(row(page, id(ann, 'ten'))).toHaveAttribute('data-active', 'true');
  await row(page, id(bob, 'ext1')).click();
  await expect(page).toHaveURL(new RegExp(`/song/${bob.uid}:ext1$`));
});
