/**
 * Build-time assets of the start page that are not kept in the repository:
 * - `/version.json`, the build stamp the interface's version check reads;
 * - `/fonts/inconsolata-*.woff2|woff`, the sheet's monospace typeface, copied from the pinned
 *   font package so the binaries are not committed twice.
 * Both are emitted into the build output and answered by the development server.
 */
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import type { Plugin } from 'vite';

/** The stamp written to `/version.json`. */
export interface VersionStamp {
  version: string;
  buildTime: string;
  hash: string;
  timestamp: string;
}

const FONT_WEIGHTS = [400, 500, 600, 700];
const FONT_SUBSETS = ['latin', 'latin-ext'];
const FONT_FORMATS = ['woff2', 'woff'];

/** File names of every font file the start page may load. */
export function fontFileNames(): string[] {
  return FONT_SUBSETS.flatMap((subset) =>
    FONT_WEIGHTS.flatMap((weight) =>
      FONT_FORMATS.map((format) => `inconsolata-${subset}-${weight}-normal.${format}`),
    ),
  );
}

function gitShortHash(root: string): string {
  try {
    return execFileSync('git', ['rev-parse', '--short=7', 'HEAD'], { cwd: root, stdio: ['ignore', 'pipe', 'ignore'] })
      .toString()
      .trim();
  } catch {
    return '0000000';
  }
}

function makeStamp(root: string): VersionStamp {
  const pkg = JSON.parse(readFileSync(path.join(root, 'package.json'), 'utf8')) as { version: string };
  const now = new Date();
  return {
    version: pkg.version,
    buildTime: now.toISOString(),
    hash: gitShortHash(root),
    timestamp: String(now.getTime()),
  };
}

function fontDirectory(root: string): string {
  const require = createRequire(path.join(root, 'package.json'));
  return path.join(path.dirname(require.resolve('@fontsource/inconsolata/package.json')), 'files');
}

/** Emits `/version.json` and the font files; serves both in development. */
export function shellAssets(): Plugin {
  let root = process.cwd();
  return {
    name: 'zorvane-shell-assets',
    configResolved(config) {
      root = config.root;
    },
    configureServer(server) {
      const stamp = makeStamp(root);
      server.middlewares.use((req, res, next) => {
        const url = (req.url ?? '').split('?')[0];
        if (url === '/version.json') {
          res.setHeader('Content-Type', 'application/json');
          res.end(JSON.stringify(stamp));
          return;
        }
        const font = url.startsWith('/fonts/') ? url.slice('/fonts/'.length) : '';
        if (font && fontFileNames().includes(font)) {
          res.setHeader('Content-Type', `font/${path.extname(font).slice(1)}`);
          res.end(readFileSync(path.join(fontDirectory(root), font)));
          return;
        }
        next();
      });
    },
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: 'version.json', source: JSON.stringify(makeStamp(root), null, 2) });
      const dir = fontDirectory(root);
      for (const font of fontFileNames()) {
        this.emitFile({ type: 'asset', fileName: `fonts/${font}`, source: readFileSync(path.join(dir, font)) });
      }
    },
  };
}
