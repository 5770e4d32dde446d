// How every headless run here starts Debian's Chromium: the browser tests (browser.ts) and the
// data-layer benchmark (bench/data/run.mjs, plain Node) launch it with these.
export const CHROMIUM_EXECUTABLE = '/usr/bin/chromium';

export const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
