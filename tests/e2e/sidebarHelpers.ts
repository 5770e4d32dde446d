/** Reading and driving the sidebar lists in the page. */
import { expect, type Locator, type Page } from '@playwright/test';

/** The document ids of the rows the sidebar list shows, top to bottom. */
export function shownRowIds(page: Page): Promise<string[]> {
  return page
    .locator('[data-sidebar-scroll] [data-song-id]')
    .evaluateAll((rows) =>
      rows
        .map((row) => ({ id: row.getAttribute('data-song-id') ?? '', top: row.getBoundingClientRect().top }))
        .sort((a, b) => a.top - b.top)
        .map((row) => row.id),
    );
}

/** Waits until the sidebar shows exactly these rows in this order. */
export async function expectRows(page: Page, ids: string[]): Promise<void> {
  await expect.poll(() => shownRowIds(page)).toEqual(ids);
}

/** The row of a song by its document id. */
export function row(page: Page, documentId: string): Locator {
  return page.locator(`[data-sidebar-scroll] [data-song-id="${documentId}"]`);
}

/** Switches the sidebar view through the drop-down menu. */
export async function openView(page: Page, entry: string | RegExp): Promise<void> {
  await page.locator('[data-view-menu]').click();
  await page.getByRole('menuitem', { name: entry }).click();
  await expect(page.getByRole('menu')).toHaveCount(0);
}

/** Drags a row with the mouse and drops it onto another row. */
export async function dragRow(page: Page, from: Locator, onto: Locator): Promise<void> {
  const start = await from.boundingBox();
  const target = await onto.boundingBox();
  if (!start || !target) throw new Error('rows to drag are not on screen');
  const x = start.x + start.width / 2;
  await page.mouse.move(x, start.y + start.height / 2);
  await page.mouse.down();
  // A drag starts after the pointer has moved 10 pixels with the button held.
  await page.mouse.move(x, start.y + start.height / 2 + (target.y > start.y ? 14 : -14), { steps: 4 });
  await page.mouse.move(x, target.y + target.height / 2, { steps: 12 });
  // The other rows make room in 200 ms.
  await page.waitForTimeout(300);
  await page.mouse.up();
}
