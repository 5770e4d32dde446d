import { expect, type Page } from '@playwright/test';

/** The sign-in dialog's e-mail step, filled and submitted. */
export async function submitEmail(page: Page, email: string): Promise<void> {
  const dialog = page.locator('#sign-in-dialog');
  await expect(dialog).toBeVisible();
  await dialog.getByLabel('Email').fill(email);
  await dialog.getByRole('button', { name: 'Continue', exact: true }).click();
}

/** Registers a new account through the browser flow and waits until the frame shows the user. */
export async function register(page: Page, email: string, password: string): Promise<void> {
  await submitEmail(page, email);
  const dialog = page.locator('#sign-in-dialog');
  await expect(dialog.getByRole('heading', { name: 'Create Account' })).toBeVisible();
  await dialog.getByLabel('Password', { exact: true }).fill(password);
  await dialog.getByLabel('Confirm Password').fill(password);
  await dialog.getByRole('checkbox').click();
  await dialog.getByRole('button', { name: 'Create Account' }).click();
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
  const dialog = page.locator('#sign-in-dialog');
  await expect(dialog.getByRole('heading', { name: 'Welcome back!' })).toBeVisible();
  await dialog.getByLabel('Password', { exact: true }).fill(password);
  await dialog.getByRole('button', { name: 'Sign In' }).click();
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
