import { expect, test } from '@playwright/test';
import { freshEmail, openBrowser, screenshot, type BrowserSession } from './browser';
import { expectSignedIn, register, signIn, signOut, submitEmail, submitPassword } from './signIn';

const PASSWORD = 'correct-horse';

let session: BrowserSession;
test.beforeEach(async () => {
  session = await openBrowser();
});
test.afterEach(async () => {
  await session.close();
});

test('register, sign out and sign in again with e-mail and password', async () => {
  const { page } = session;
  const email = freshEmail('ann');
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'Welcome to Zorvane' })).toBeVisible();
  await screenshot(page, 'en-sign-in');

  await register(page, email, PASSWORD);
  await expect(page.getByText('Registration Successful', { exact: true })).toBeVisible();
  await expect(page.getByRole('heading', { name: 'Welcome to your Zorvane!' })).toBeVisible();
  await screenshot(page, 'en-home');

  await page.locator('[data-user-menu]').click();
  await expect(page.getByRole('menu')).toContainText(email);
  await screenshot(page, 'en-user-menu');
  await page.keyboard.press('Escape');

  await signOut(page);
  await expect(page.getByText('Signed Out Successfully', { exact: true })).toBeVisible();

  await signIn(page, email, PASSWORD);
  await expect(page.getByText('Sign In Successful', { exact: true })).toBeVisible();

  await page.reload();
  await expectSignedIn(page);
});

test('a wrong password is refused with its message', async () => {
  const { page } = session;
  const email = freshEmail('bob');
  await page.goto('/');
  await register(page, email, PASSWORD);
  await signOut(page);

  await submitPassword(page, email, 'not-the-password');
  await expect(page.getByRole('alert')).toHaveText('Incorrect password. Try again.');
  await screenshot(page, 'en-wrong-password');
});

test('an offline sign-in attempt shows the offline notice and sends nothing', async () => {
  const { page, context } = session;
  await page.goto('/');
  await expect(page.locator('#sign-in-dialog')).toBeVisible();
  let authRequests = 0;
  page.on('request', (request) => {
    if (request.url().includes('/v1/auth/')) authRequests += 1;
  });
  await context.setOffline(true);
  await expect(page.getByText('No internet connection')).toBeVisible();
  await submitEmail(page, 'offline@example.org');
  await expect(page.getByText('You are offline', { exact: true })).toBeVisible();
  expect(authRequests).toBe(0);
  await context.setOffline(false);
  await expect(page.getByText('You are online')).toBeVisible();
});

test('a language switch persists across a reload', async () => {
  const { page } = session;
  await page.goto('/');
  await page.getByRole('button', { name: 'Čeština' }).click();
  await expect(page.getByRole('heading', { name: 'Vítejte v aplikaci Zorvane' })).toBeVisible();
  await screenshot(page, 'cs-sign-in');
  await page.reload();
  await expect(page.getByRole('heading', { name: 'Vítejte v aplikaci Zorvane' })).toBeVisible();
  expect(await page.evaluate(() => localStorage.getItem('uiLanguage'))).toBe('cs');

  await register(page, freshEmail('cyril'), PASSWORD);
  await expect(page.getByRole('heading', { name: 'Vítejte ve svém Zorvane!' })).toBeVisible();
  await screenshot(page, 'cs-home');
});

test('a stored dark scheme paints dark from the first frame', async () => {
  const { page } = session;
  await page.goto('/');
  await page.evaluate(() => localStorage.setItem('color-scheme-value', 'dark'));
  await page.addInitScript(() => {
    document.addEventListener('DOMContentLoaded', () => {
      (window as unknown as { firstPaint: unknown }).firstPaint = {
        scheme: document.documentElement.getAttribute('data-color-scheme'),
        background: getComputedStyle(document.body).backgroundColor,
      };
    });
  });
  await page.reload();
  const firstPaint = await page.evaluate(() => (window as unknown as { firstPaint: { scheme: string; background: string } }).firstPaint);
  expect(firstPaint.scheme).toBe('dark');
  const [r, g, b] = firstPaint.background.match(/\d+/g)!.map(Number);
  expect(r + g + b).toBeLessThan(3 * 80);
  await expect(page.locator('#sign-in-dialog')).toBeVisible();
  await screenshot(page, 'en-sign-in-dark');
});
