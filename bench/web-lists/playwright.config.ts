import { defineConfig } from '@playwright/test';

/** The library list benchmark; bench/web-lists/run.sh starts the server and sets the address. */
export default defineConfig({
  testDir: '.',
  testMatch: '*.bench.ts',
  timeout: 900_000,
  fullyParallel: false,
  workers: 1,
  retries: 0,
  reporter: [['list']],
  outputDir: '../../test-artifacts/bench-web-lists',
});
