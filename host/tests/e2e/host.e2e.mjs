// End-to-end tests of the desktop program: the real binary (with the test pages of
// host/tests/pages embedded), a real window on the X display this runs under (xvfb-run), and a
// loopback listener the test page reports to. Every run uses its own runtime, data, config and
// cache folders, so it never meets a program the user is running.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

const { WebSocketServer } = createRequire(join(process.env.ZORVANE_WEB_DIR, 'package.json'))('ws');
const run = promisify(execFile);
const HOST = process.env.ZORVANE_E2E_HOST;
const CLOSE_WINDOW = process.env.ZORVANE_E2E_CLOSE_WINDOW;
const PACKAGING = process.env.ZORVANE_PACKAGING_DIR;
const STEP_TIMEOUT_MS = Number(process.env.ZORVANE_E2E_STEP_TIMEOUT_MS ?? 60_000);
// Each test waits for a few steps at most.
const STEP = { timeout: 3 * STEP_TIMEOUT_MS };

// ---- the loopback listener the test page reports to ----

const reports = [];
const waiters = [];

function nextReport(kind) {
  const index = reports.findIndex((r) => r.kind === kind);
  if (index >= 0) return Promise.resolve(reports.splice(index, 1)[0]);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no "${kind}" report within ${STEP_TIMEOUT_MS} ms`)), STEP_TIMEOUT_MS);
    waiters.push({ kind, resolve: (r) => (clearTimeout(timer), resolve(r)) });
  });
}

function receive(report) {
  const index = waiters.findIndex((w) => w.kind === report.kind);
  if (index >= 0) waiters.splice(index, 1)[0].resolve(report);
  else reports.push(report);
}

const server = createServer((request, response) => {
  response.setHeader('Access-Control-Allow-Origin', '*');
  if (request.method === 'POST' && request.url === '/report') {
    let body = '';
    request.on('data', (chunk) => (body += chunk));
    request.on('end', () => {
      receive({ ...JSON.parse(body), origin: request.headers.origin });
      response.end('ok');
    });
  } else if (request.url === '/ping') {
    response.end('pong');
  } else {
    response.statusCode = 404;
    response.end();
  }
});
const sockets = new WebSocketServer({ server, path: '/echo' });
sockets.on('connection', (socket) => socket.on('message', (m) => socket.send(String(m))));

// ---- the program under test ----

let folder;
let environment;
let listenerUrl;
const started = [];

function launch(...args) {
  const child = spawn(HOST, args, { env: environment, stdio: ['ignore', 'pipe', 'pipe'] });
  child.output = '';
  child.stdout.on('data', (d) => {
    child.output += d;
    process.stderr.write(`[zorvane ${child.pid} stdout] ${d}`);
  });
  child.stderr.on('data', (d) => process.stderr.write(`[zorvane ${child.pid} stderr] ${d}`));
  child.exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  started.push(child);
  return child;
}

function reportLink() {
  return `zorvane://e2e/?report=${encodeURIComponent(listenerUrl)}`;
}

async function waitFor(check, what) {
  const deadline = Date.now() + STEP_TIMEOUT_MS;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

function isAlive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

async function xdotool(...args) {
  try {
    return (await run('xdotool', args)).stdout.trim();
  } catch {
    return '';
  }
}

// The visible top-level window titled "Zorvane" of process `pid`.
async function windowOf(pid) {
  return waitFor(async () => {
    const ids = (await xdotool('search', '--onlyvisible', '--name', '^Zorvane$')).split('\n').filter(Boolean);
    for (const id of ids) if (Number(await xdotool('getwindowpid', id)) === pid) return id;
    return null;
  }, `the window of process ${pid}`);
}

async function windowSize(id) {
  const { stdout } = await run('xwininfo', ['-id', id]);
  return {
    width: Number(/Width: (\d+)/.exec(stdout)[1]),
    height: Number(/Height: (\d+)/.exec(stdout)[1]),
  };
}

before(async () => {
  assert.ok(HOST && existsSync(HOST), 'ZORVANE_E2E_HOST names the program under test');
  assert.ok(process.env.DISPLAY, 'runs under an X display (xvfb-run)');
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  listenerUrl = `http://127.0.0.1:${server.address().port}`;

  folder = mkdtempSync(join(tmpdir(), 'zorvane-e2e-'));
  const dirs = Object.fromEntries(['runtime', 'data', 'config', 'cache', 'home'].map((d) => [d, join(folder, d)]));
  for (const dir of Object.values(dirs)) mkdirSync(dir, { mode: 0o700 });

  // The "browser" and "mail program" of this test: a desktop entry that records what it opens.
  const opened = join(folder, 'opened.txt');
  const recorder = join(folder, 'record-opened.sh');
  writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  chmodSync(recorder, 0o755);
  mkdirSync(join(dirs.data, 'applications'));
  writeFileSync(
    join(dirs.data, 'applications', 'e2e-opener.desktop'),
    `[Desktop Entry]\nType=Application\nName=E2E opener\nExec=${recorder} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;\n`,
  );
  writeFileSync(
    join(dirs.config, 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=e2e-opener.desktop\nx-scheme-handler/mailto=e2e-opener.desktop\n',
  );

  environment = {
    PATH: process.env.PATH,
    DISPLAY: process.env.DISPLAY,
    XAUTHORITY: process.env.XAUTHORITY ?? '',
    HOME: dirs.home,
    XDG_RUNTIME_DIR: dirs.runtime,
    XDG_DATA_HOME: dirs.data,
    XDG_CONFIG_HOME: dirs.config,
    XDG_CACHE_HOME: dirs.cache,
    NO_AT_BRIDGE: '1',
    GTK_A11Y: 'none',
    G_MESSAGES_DEBUG: 'zorvane',
    ...(process.env.ASAN_OPTIONS ? { ASAN_OPTIONS: process.env.ASAN_OPTIONS } : {}),
  };
});

// A restarted program is not a child of this test; it is found through its window.
let restartedPid = null;

after(async () => {
  for (const child of started) if (child.exitCode === null) child.kill('SIGKILL');
  // Whatever still shows a window on this test's display is a program this test started.
  const leftovers = (await xdotool('search', '--name', '^Zorvane$')).split('\n').filter(Boolean);
  const pids = new Set([restartedPid, ...(await Promise.all(leftovers.map((id) => xdotool('getwindowpid', id)))).map(Number)]);
  for (const pid of pids) if (pid && isAlive(pid)) process.kill(pid, 'SIGKILL');
  for (const client of sockets.clients) client.terminate();
  server.closeAllConnections();
  server.close();
  rmSync(folder, { recursive: true, force: true });
});

let first;
let firstReady;

// The tests after the first one drive the program it started.
function skipWithoutFirstLaunch(t) {
  if (firstReady && isAlive(first.pid)) return false;
  t.skip('the first launch did not come up');
  return true;
}

test('the first launch opens a 1024 × 800 window titled "Zorvane" on the start page', STEP, async () => {
  first = launch(reportLink());
  firstReady = await nextReport('ready');
  const window = await windowOf(first.pid);

  assert.deepEqual(await windowSize(window), { width: 1024, height: 800 });
  assert.equal(await xdotool('getwindowname', window), 'Zorvane');
  assert.equal(firstReady.location, 'zorvane-app://localhost/');
  assert.deepEqual(firstReady.currentLinks, [reportLink()], 'the first launch link is recorded, not emitted');
});

test('the page sees the bridge first, and commands pass through the grant', STEP, (t) => {
  if (skipWithoutFirstLaunch(t)) return;
  const r = firstReady;
  assert.equal(r.bridgeBeforePageScripts, true);
  assert.deepEqual(r.refused, { error: 'plugin:window|close is not allowed in the window main' });
  assert.match(r.fileUrl.error, /not allowed to open file:\/\/\/etc\/passwd/);
  assert.deepEqual(r.httpsUrl, { value: null });
  assert.deepEqual(r.mailtoUrl, { value: null });
  assert.deepEqual(r.updaterCheck, { error: 'plugin:updater|check is not available in this build' });
  assert.deepEqual(r.setFocus, { value: null });
});

test('the opener hands links to the default program', STEP, async (t) => {
  if (skipWithoutFirstLaunch(t)) return;
  const opened = join(folder, 'opened.txt');
  await waitFor(() => existsSync(opened) && readFileSync(opened, 'utf8').split('\n').length > 2, 'opened links');
  assert.deepEqual(readFileSync(opened, 'utf8').trim().split('\n').sort(), [
    'https://example.com/zorvane-e2e',
    'mailto:band@example.com',
  ]);
});

test('the content origin reaches loopback servers and serves its own files', STEP, (t) => {
  if (skipWithoutFirstLaunch(t)) return;
  const r = firstReady;
  assert.equal(r.origin, 'zorvane-app://localhost', 'fetch carries the content origin');
  assert.deepEqual(r.fetched, { value: 'pong' });
  assert.equal(r.echoed, 'hello', 'WebSocket to loopback');
  assert.deepEqual(r.escapedName, { value: 'a file whose name holds a space\n' });
  assert.match(r.routeFallback.value, /Zorvane test page/, 'a route is answered with the start page');
  assert.equal(r.indexedDbLaunches, 1);
  assert.equal(r.localStorageLaunches, 1);
});

test('a second launch hands its link to the running instance and exits', STEP, async (t) => {
  if (skipWithoutFirstLaunch(t)) return;
  const second = launch('zorvane://login/abc');
  assert.equal(await second.exited, 0);
  assert.ok(isAlive(first.pid), 'the first instance keeps running');

  const delivered = await nextReport('deep-link');
  assert.deepEqual(delivered.payload, ['zorvane://login/abc']);
  await waitFor(() => first.output.includes('a new app instance was opened with'), 'the second-launch line');
  assert.match(
    first.output,
    new RegExp(`a new app instance was opened with \\["${HOST.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&')}", "zorvane://login/abc"\\] and the deep link event was already triggered\\n`),
  );
  const windows = (await xdotool('search', '--onlyvisible', '--name', '^Zorvane$')).split('\n').filter(Boolean);
  assert.equal(windows.length, 1, 'one window');
});

test('an installed desktop entry routes xdg-open zorvane:// links to the running instance', STEP, async (t) => {
  if (skipWithoutFirstLaunch(t)) return;
  // Install the desktop entry for a prefix whose bin/zorvane is the program under test.
  const prefix = join(folder, 'prefix');
  mkdirSync(join(prefix, 'bin'), { recursive: true });
  symlinkSync(HOST, join(prefix, 'bin', 'zorvane'));
  const installEnv = { ...environment, XDG_DATA_HOME: join(prefix, 'share') };
  await run('cmake', [
    `-DZORVANE_DESKTOP_TEMPLATE=${join(PACKAGING, 'zorvane.desktop.in')}`,
    `-DCMAKE_INSTALL_PREFIX=${prefix}`,
    '-P',
    join(PACKAGING, 'install-desktop-entry.cmake'),
  ], { env: installEnv });

  await run('xdg-open', ['zorvane://login/from-browser'], { env: installEnv });
  assert.deepEqual((await nextReport('deep-link')).payload, ['zorvane://login/from-browser']);
});

test('restart ends the program and brings a new process up with the same storage', STEP, async (t) => {
  if (skipWithoutFirstLaunch(t)) return;
  const trigger = launch('zorvane://e2e/restart');
  assert.equal(await trigger.exited, 0);
  assert.deepEqual((await nextReport('deep-link')).payload, ['zorvane://e2e/restart']);
  assert.equal(await first.exited, 0, 'the old process ends normally');

  const ready = await nextReport('ready');
  const restartedWindow = await waitFor(async () => {
    const ids = (await xdotool('search', '--onlyvisible', '--name', '^Zorvane$')).split('\n').filter(Boolean);
    return ids[0];
  }, 'the restarted window');
  restartedPid = Number(await xdotool('getwindowpid', restartedWindow));
  assert.notEqual(restartedPid, first.pid);
  assert.ok(isAlive(restartedPid));
  assert.deepEqual(ready.currentLinks, [reportLink()], 'the restarted program got the same arguments');
  assert.equal(ready.indexedDbLaunches, 2, 'IndexedDB kept its data across the restart');
  assert.equal(ready.localStorageLaunches, 2, 'local storage kept its data across the restart');

  await run(CLOSE_WINDOW, [restartedWindow]);
  await waitFor(() => !isAlive(restartedPid), 'the restarted program to end after its window closed');
});

test('closing the window ends the program with status 0', STEP, async () => {
  const program = launch(reportLink());
  const ready = await nextReport('ready');
  assert.equal(ready.indexedDbLaunches, 3);
  await run(CLOSE_WINDOW, [await windowOf(program.pid)]);
  assert.equal(await program.exited, 0);
});
