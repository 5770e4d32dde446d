// Host benchmark: time from process start to the start page's load event, and the memory of the
// whole process tree (program, WebKit web and network processes) once the page has loaded, for
// zorvane and for a bare WebKitGTK window showing the same pages. Runs both alternately, each
// launch with fresh data folders, and prints medians and the ratio zorvane / bare window.
//
//   node run-bench.mjs ZORVANE_BENCH BARE_WINDOW PAGES_FOLDER [ROUNDS]
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [zorvane, bare, pages, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg ?? 5);
const SETTLE_MS = 2000;

let onLoaded = null;
const server = createServer((request, response) => {
  response.setHeader('Access-Control-Allow-Origin', '*');
  let body = '';
  request.on('data', (chunk) => (body += chunk));
  request.on('end', () => {
    if (request.url === '/loaded' && onLoaded) onLoaded(Number(body));
    response.end();
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const listener = `http://127.0.0.1:${server.address().port}`;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Every process whose ancestry leads to `root`, root included.
function processTree(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // the process ended meanwhile
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; ++i) for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  return tree;
}

function isAlive(pid) {
  try {
    return !/^\S+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return false;
  }
}

function kill(pid) {
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    // already gone
  }
}

function memoryOf(pids) {
  let rss = 0;
  let pss = 0;
  for (const pid of pids) {
    try {
      rss += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);
      pss += Number(/Pss:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
    } catch {
      // the process ended meanwhile
    }
  }
  return { rssMiB: rss / 1024, pssMiB: pss / 1024, processes: pids.length };
}

async function measure(program, args) {
  const folder = mkdtempSync(join(tmpdir(), 'zorvane-bench-'));
  const env = { ...process.env, HOME: folder, NO_AT_BRIDGE: '1', GTK_A11Y: 'none' };
  for (const name of ['runtime', 'data', 'config', 'cache']) mkdirSync(join(folder, name), { mode: 0o700 });
  Object.assign(env, {
    XDG_RUNTIME_DIR: join(folder, 'runtime'),
    XDG_DATA_HOME: join(folder, 'data'),
    XDG_CONFIG_HOME: join(folder, 'config'),
    XDG_CACHE_HOME: join(folder, 'cache'),
  });
  let timer;
  const loaded = new Promise((resolve, reject) => {
    onLoaded = resolve;
    timer = setTimeout(() => reject(new Error(`${program} reported no load event within 60 s:\n${errors}`)), 60_000);
  });
  let errors = '';
  const startedAt = performance.timeOrigin + performance.now();
  const child = spawn(program, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
  child.stderr.on('data', (data) => (errors += data));
  let tree = [child.pid];
  try {
    const loadedAt = await loaded;
    await sleep(SETTLE_MS);
    tree = processTree(child.pid);
    return { startMs: loadedAt - startedAt, ...memoryOf(tree) };
  } finally {
    clearTimeout(timer);
    for (const pid of tree) kill(pid);
    while (tree.some(isAlive)) await sleep(50);
    rmSync(folder, { recursive: true, force: true, maxRetries: 5 });
  }
}

const programs = {
  zorvane: () => measure(zorvane, [`zorvane://bench/?report=${encodeURIComponent(listener)}`]),
  'bare window': () => measure(bare, [pages, `bench://localhost/?report=${encodeURIComponent(listener)}`]),
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const samples = Object.fromEntries(Object.keys(programs).map((name) => [name, []]));
for (const run of Object.values(programs)) await run();  // warm the file-system caches
for (let round = 0; round < rounds; ++round) {
  for (const [name, run] of Object.entries(programs)) {
    const sample = await run();
    samples[name].push(sample);
    console.error(`round ${round + 1}, ${name}: ${sample.startMs.toFixed(0)} ms, RSS ${sample.rssMiB.toFixed(1)} MiB`);
  }
}
server.close();

const rows = [
  ['start to load event (ms)', 'startMs'],
  ['resident memory, RSS (MiB)', 'rssMiB'],
  ['proportional memory, PSS (MiB)', 'pssMiB'],
];
console.log(`Desktop host: zorvane against a bare WebKitGTK window, same pages (median of ${rounds}, under Xvfb)`);
console.log(`${'figure'.padEnd(32)}${'zorvane'.padStart(10)}${'bare'.padStart(10)}${'ratio'.padStart(8)}`);
for (const [label, key] of rows) {
  const ours = median(samples.zorvane.map((s) => s[key]));
  const base = median(samples['bare window'].map((s) => s[key]));
  console.log(`${label.padEnd(32)}${ours.toFixed(1).padStart(10)}${base.toFixed(1).padStart(10)}${(ours / base).toFixed(2).padStart(8)}`);
}
console.log(`processes in each tree: zorvane ${samples.zorvane[0].processes}, bare ${samples['bare window'][0].processes}; goal: ratios within 1.10`);
