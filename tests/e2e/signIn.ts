import { expect, type Page } from '@playwright/test';

// The helpers find the form's parts by their kind, not their texts, so they work in either language.

/** The sign-in dialog's e-mail step, filled and submitted. */
export async function submitEmail(page: Page, email: string): Promise<void> {
  const dialog = page.locator('#sign-in-dialog');
  await expect(dialog).toBeVisible();
  await dialog.locator('input[type="email"]').fill(email);
  await dialog.locator('button[type="submit"]').click();
}

/** Registers a new account through the browser flow and waits until the frame shows the user. */
export async function register(page: Page, email: string, password: string): Promise<void> {
  await submitEmail(page, email);
  const form = page.locator('#sign-in-dialog [data-auth-step="register"]');
  await expect(form).toBeVisible();
  const [first, confirmation] = [form.locator('input[autocomplete="new-password"]').nth(0), form.locator('input[autocomplete="new-password"]').nth(1)];
  await first.fill(password);
  await confirmation.fill(password);
  await form.getByRole('checkbox').click();
  await form.locator('button[type="submit"]').click();
  await expectSignedIn(page);
}

/** Signs in with e-mail and password and waits until the frame shows the user. */
export async function signIn(page: Page, email: string, password: string): Promise<void> {
  await submitPassword(page, email, password);
  await expectSignedIn(page);
}

/** Goes through the e-mail and password steps without waiting for the outcome. */
export async function submitPassword(page: Page, email: string, password: string): Promise<void> {
  await submitEmail(page, email);
  const form = page.locator('#sign-in-dialog [data-auth-step="login"]');
  await expect(form).toBeVisible();
  await form.locator('input[autocomplete="current-password"]').fill(password);
  await form.locator('button[type="submit"]').click();
}

export async function expectSignedIn(page: Page): Promise<void> {
  await expect(page.locator('[data-user-menu]')).toBeVisible();
  await expect(page.locator('#sign-in-dialog')).toHaveCount(0);
}

/** Signs out through the user menu and the user dialog. */
export async function signOut(page: Page): Promise<void> {
  await page.locator('[data-user-menu]').click();
  await page.getByRole('menuitem', { name: 'User' }).click();
  await page.getByRole('button', { name: 'Sign Out' }).click();
  await expect(page.locator('#sign-in-dialog')).toBeVisible();
}
