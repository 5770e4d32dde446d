import { defineConfig } from '@playwright/test';

/** The song page benchmark; bench/web-song/run.sh starts the server and sets the address. */
export default defineConfig({
  testDir: '.',
  testMatch: '*.bench.ts',
  timeout: 300_000,
  fullyParallel: false,
  workers: 1,
  retries: 0,
  reporter: [['list']],
  outputDir: '../../test-artifacts/bench-web-song',
});
