import { expect, test } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { closeSync, mkdirSync, mkdtempSync, openSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { ARTIFACTS, freshEmail, openBrowser } from './browser';
import { register } from './signIn';
import { startXvfb, type VirtualDisplay } from './xvfb';

/** The desktop program and the server its embedded interface talks to (set by run.sh). */
const HOST = process.env.ZORVANE_E2E_HOST ?? '';
const DESKTOP_ADDRESS = process.env.ZORVANE_E2E_DESKTOP_ADDRESS ?? '';
const PASSWORD = 'desktop-pass';

test.skip(!HOST || !DESKTOP_ADDRESS, 'needs the desktop program and its server (see tests/e2e/run.sh)');

async function post<T>(route: string, body: unknown, idToken?: string): Promise<T> {
  const response = await fetch(`${DESKTOP_ADDRESS}${route}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(idToken ? { Authorization: `Bearer ${idToken}` } : {}) },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${route} answered ${response.status}: ${await response.text()}`);
  return (await response.json()) as T;
}

/** The user's profile record, read as that user. */
async function userRecord(email: string): Promise<Record<string, unknown> | null> {
  const session = await post<{ idToken: string; user: { uid: string } }>('/v1/auth/signIn', { email, password: PASSWORD });
  const { doc } = await post<{ doc: { data: Record<string, unknown> | null } }>('/v1/store/get', { path: `users/${session.user.uid}` }, session.idToken);
  return doc.data;
}

/** Device entries recorded by web views other than the one that created the record. */
async function otherDevices(email: string): Promise<string[]> {
  const record = await userRecord(email);
  const first = (record?.firstDevice as { identifier?: string } | undefined)?.identifier;
  return Object.keys((record?.devices as object | undefined) ?? {}).filter((id) => id !== first);
}

/** `promise`, or a failure naming what was awaited when it takes longer than 20 s. */
function within<T>(promise: Promise<T>, what: string): Promise<T> {
  let timer: NodeJS.Timeout | undefined;
  const timeout = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(`waited 20 s for ${what}`)), 20_000);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

test('the desktop program signs in through the browser and a login link', async () => {
  test.setTimeout(180_000);
  const home = mkdtempSync(path.join(tmpdir(), 'zorvane-desktop-'));
  const folders = Object.fromEntries(
    ['XDG_RUNTIME_DIR', 'XDG_DATA_HOME', 'XDG_CONFIG_HOME', 'XDG_CACHE_HOME'].map((name) => {
      const folder = path.join(home, name.toLowerCase());
      mkdirSync(folder, { recursive: true, mode: 0o700 });
      return [name, folder];
    }),
  );
  let display: VirtualDisplay | undefined;
  const programs: ChildProcess[] = [];
  const browser = await openBrowser();
  try {
    display = await startXvfb();
    const environment = { ...process.env, ...folders, DISPLAY: display.display, HOME: home };
    // Each launch writes its output (console lines of the page included) to the artifacts.
    const launch = (...args: string[]) => {
      const log = openSync(path.join(ARTIFACTS, `desktop-launch-${programs.length + 1}.log`), 'w');
      const program = spawn(HOST, args, {
        env: { ...environment, G_MESSAGES_DEBUG: 'zorvane' },
        stdio: ['ignore', log, log],
      });
      closeSync(log);
      programs.push(program);
      return program;
    };
    const exited = (program: ChildProcess) =>
      within(new Promise<number | null>((resolve) => program.on('exit', resolve)), 'a second launch to hand over and exit');
    launch();

    const { page } = browser;
    const email = freshEmail('desktop');
    await page.goto(`${DESKTOP_ADDRESS}/desktop-authorization`);
    await register(page, email, PASSWORD);
    await expect(page.getByRole('heading', { name: email })).toBeVisible();
    await page.screenshot({ path: path.join(ARTIFACTS, 'screens', 'en-desktop-authorization.png') });

    // The program listens for links once its interface has started; a link that arrives
    // earlier is dropped, and the user approves again, as a person would.
    let signedIn = false;
    for (let attempt = 0; attempt < 4 && !signedIn; attempt++) {
      if (attempt > 0) await page.reload();
      const link = new Promise<string>((resolve) =>
        page.on('request', (request) => request.url().startsWith('zorvane://login/') && resolve(request.url())),
      );
      await page.getByRole('button', { name: 'Approve access to this account for your desktop app' }).click();
      expect(await exited(launch(await within(link, 'the page to open a login link')))).toBe(0);
      await expect(page.getByText('You can return to the desktop application now')).toBeVisible();
      await expect
        .poll(() => otherDevices(email), { timeout: 20_000 })
        .toHaveLength(1)
        .then(() => (signedIn = true))
        .catch(() => undefined);
    }
    expect(signedIn).toBe(true);
    const record = await userRecord(email);
    expect(Date.parse(record!.datetimeLastVisit as string)).toBeGreaterThan(Date.parse(record!.datetimeCreated as string));
    await new Promise((resolve) => setTimeout(resolve, 3000));
    display.screenshot(path.join(ARTIFACTS, 'screens', 'desktop-signed-in.png'));
  } finally {
    for (const program of programs) program.kill();
    display?.stop();
    await browser.close();
    rmSync(home, { recursive: true, force: true });
  }
});
