#!/usr/bin/env node
/**
 * Data-layer benchmark: the interface's cloud client in headless Chromium against a real
 * zorvane-server holding a library of 5,000 songs.
 *
 *   warm start   client start with a warm device cache until the first songs snapshot,
 *                against a raw IndexedDB read of the same cached records
 *   local write  a song update until the songs listener reports it,
 *                against a raw IndexedDB write of one record
 *
 * Usage: node bench/data/run.mjs BUILD_DIR   (the server binary is BUILD_DIR/server/zorvane-server)
 */
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { CHROMIUM_ARGS, CHROMIUM_EXECUTABLE } from '../../tests/e2e/chromium.mjs';

const SONGS = 5000;
const BATCH = 500;
const START_ROUNDS = 9;
const WRITE_ROUNDS = 60;
const PASSWORD = 'bench-password';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(here, '../../web');
const buildDir = resolve(process.argv[2] ?? 'build');
process.env.ZORVANE_SERVER ??= join(buildDir, 'server/zorvane-server');

const fromWeb = createRequire(join(webDir, 'package.json'));
const vite = await import(pathToFileURL(fromWeb.resolve('vite')).href);
const playwright = await import(pathToFileURL(fromWeb.resolve('playwright-core')).href);
const chromium = playwright.chromium ?? playwright.default.chromium;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
};

/**
 * A song of 20 lines with chords (about 1.2 kB as stored). The server sends a listener's first
 * answer as one message and refuses messages over 8 MiB, which bounds the library's size here.
 */
function song(uid, index) {
  const lines = [];
  for (let line = 0; line < 20; line++) {
    lines.push(line % 10 === 0 ? '{start_of_chorus}' : `[C]Line ${line} of song ${index} [Ami]goes on [F]and [G]on`);
  }
  const now = new Date().toISOString();
  return {
    id: `${uid}:song-${index}`,
    songId: `song-${index}`,
    userId: uid,
    title: `Song ${index}`,
    author: `Author ${index % 300}`,
    authorId: null,
    content: lines.join('\n'),
    transpose: 0,
    duration: null,
    lastPlayedDatetime: null,
    shareUserIds: [],
    createdAt: now,
    updatedAt: now,
  };
}

async function post(address, route, body, idToken) {
  const response = await fetch(`${address}${route}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(idToken ? { Authorization: `Bearer ${idToken}` } : {}) },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${route} answered ${response.status}: ${await response.text()}`);
  return response.json();
}

async function seedLibrary(address) {
  const email = `bench-${Date.now()}@example.org`;
  const { idToken, user } = await post(address, '/v1/auth/signUp', { email, password: PASSWORD });
  for (let first = 0; first < SONGS; first += BATCH) {
    const writes = [];
    for (let index = first; index < Math.min(SONGS, first + BATCH); index++) {
      const data = song(user.uid, index);
      writes.push({ op: 'set', path: `userSongs/${data.id}`, data });
    }
    await post(address, '/v1/store/commit', { writes }, idToken);
  }
  return email;
}

async function buildPage(outDir) {
  await vite.build({
    configFile: false,
    root: join(here, 'page'),
    logLevel: 'warn',
    build: { outDir, emptyOutDir: true, target: 'es2022' },
  });
}

/** Progress on standard error; the figures go to standard output. */
function progress(text) {
  console.error(`[bench/data] ${text}`);
}

function format(ms) {
  return `${ms.toFixed(ms < 10 ? 2 : 1)} ms`;
}

const scratch = mkdtempSync(join(tmpdir(), 'zorvane-bench-data-'));
const pageDir = join(scratch, 'page');
const profileDir = join(scratch, 'profile');
let server;
let browser;
try {
  progress('bundling the page');
  await buildPage(pageDir);
  const { module: serverModule } = await vite.runnerImport(join(webDir, 'src/cloud/testing/zorvaneServer.ts'));
  server = await serverModule.startServer({ webRoot: pageDir });
  progress(`writing ${SONGS} songs to ${server.address}`);
  const email = await seedLibrary(server.address);

  browser = await chromium.launchPersistentContext(profileDir, {
    executablePath: CHROMIUM_EXECUTABLE,
    headless: true,
    args: CHROMIUM_ARGS,
  });
  const openPage = async () => {
    const page = await browser.newPage();
    await page.goto(`${server.address}/`);
    await page.waitForFunction(() => 'bench' in window);
    return page;
  };

  progress('filling the device cache');
  const primer = await openPage();
  await primer.evaluate(([address, password, count]) => window.bench.prime(address, password, count), [email, PASSWORD, SONGS]);
  await primer.close();

  progress('measuring warm starts');
  const starts = [];
  const reads = [];
  const snapshotReads = [];
  for (let round = 0; round < START_ROUNDS; round++) {
    const page = await openPage();
    // Alternate which runs first, so that neither always finds the warmer disk cache.
    const measureRead = () => page.evaluate(() => window.bench.rawRead());
    const measureStart = () => page.evaluate(() => window.bench.warmStart());
    let read;
    let start;
    if (round % 2 === 0) {
      read = await measureRead();
      start = await measureStart();
    } else {
      start = await measureStart();
      read = await measureRead();
    }
    if (start.count !== SONGS || !start.fromCache || read.count !== SONGS) {
      throw new Error(`Unexpected first snapshot: ${JSON.stringify({ start, read })}`);
    }
    starts.push(start.ms);
    reads.push(read.ms);
    snapshotReads.push((await page.evaluate(() => window.bench.snapshotRead())).ms);
    await page.close();
  }

  progress('measuring local writes');
  const writer = await openPage();
  const writes = await writer.evaluate((rounds) => window.bench.writeToListener(rounds), WRITE_ROUNDS);
  const rawWrites = await writer.evaluate((rounds) => window.bench.rawWrite(rounds), WRITE_ROUNDS);
  await writer.close();

  const startMedian = median(starts);
  const readMedian = median(reads);
  const writeMedian = median(writes);
  const rawWriteMedian = median(rawWrites);
  console.log(`data layer: cloud client in headless Chromium, ${SONGS.toLocaleString('en')} songs (medians)`);
  console.log(
    `  warm start to first songs snapshot  ${format(startMedian).padStart(9)}  ` +
      `baseline raw IndexedDB read of the ${SONGS} records ${format(readMedian).padStart(9)}  ` +
      `ratio ${(startMedian / readMedian).toFixed(2)}  (goal < 150 ms; p90 ${format(percentile(starts, 0.9))})`,
  );
  console.log(`    for comparison, reading the device cache's one snapshot value alone: ${format(median(snapshotReads))}`);
  console.log(
    `  local write to listener callback    ${format(writeMedian).padStart(9)}  ` +
      `baseline raw IndexedDB write of one record    ${format(rawWriteMedian).padStart(9)}  ` +
      `ratio ${(writeMedian / rawWriteMedian).toFixed(2)}  (goal < 5 ms; p95 ${format(percentile(writes, 0.95))})`,
  );
} finally {
  await browser?.close();
  await server?.dispose();
  rmSync(scratch, { recursive: true, force: true });
}
