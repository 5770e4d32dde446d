import { defineConfig } from '@playwright/test';

/** Browser end-to-end tests; tests/e2e/run.sh starts the server and sets the address. */
export default defineConfig({
  testDir: '.',
  testMatch: '*.spec.ts',
  timeout: 60_000,
  expect: { timeout: 10_000 },
  fullyParallel: false,
  workers: 1,
  retries: 0,
  reporter: [['list']],
  outputDir: '../../test-artifacts/playwright',
  use: {
    baseURL: process.env.ZORVANE_E2E_ADDRESS,
    viewport: { width: 1280, height: 860 },
  },
});
