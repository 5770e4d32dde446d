import { VersionChecker } from './versionChecker';

const stamp = (buildTime: string, hash: string) => new Response(JSON.stringify({ version: '2.1.1', buildTime, hash, timestamp: '1' }));

describe('VersionChecker', () => {
  beforeEach(() => vi.spyOn(console, 'log').mockImplementation(() => {}));
  afterEach(() => vi.unstubAllGlobals());

  it('finds no update when both reads give the same stamp', async () => {
    const fetchMock = vi.fn(async (_url: string, _init?: RequestInit) => stamp('2026-01-01T00:00:00Z', 'abc1234'));
    vi.stubGlobal('fetch', fetchMock);
    const result = await VersionChecker.createForTest(true).checkForUpdates();
    expect(result).toMatchObject({ isUpdateAvailable: false, shouldForceUpdate: false, latestVersion: '2026-01-01T00:00:00Z-abc1234' });
    expect(fetchMock).toHaveBeenCalledTimes(2);
    expect(fetchMock.mock.calls[0][0]).toMatch(/^\/version\.json\?t=\d+$/);
  });

  it('asks for a reload when the first read fails and the second succeeds', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const fetchMock = vi
      .fn()
      .mockRejectedValueOnce(new TypeError('network down'))
      .mockResolvedValueOnce(stamp('2026-01-02T00:00:00Z', 'def5678'));
    vi.stubGlobal('fetch', fetchMock);
    const checker = VersionChecker.createForTest(true);
    const result = await checker.checkForUpdates();
    expect(result).toMatchObject({ isUpdateAvailable: true, shouldForceUpdate: true, currentVersion: checker.currentVersion });
  });

  it('gives a second caller during a running check the very same result', async () => {
    let release!: () => void;
    const gate = new Promise<void>((resolve) => (release = resolve));
    vi.stubGlobal('fetch', vi.fn(async () => (await gate, stamp('t', 'h'))));
    const checker = VersionChecker.createForTest(true);
    const first = checker.checkForUpdates();
    const second = checker.checkForUpdates();
    release();
    expect(await second).toBe(await first);
  });

  it('answers "no update" without any request when disabled', async () => {
    const fetchMock = vi.fn();
    vi.stubGlobal('fetch', fetchMock);
    const checker = VersionChecker.createForTest(false);
    expect(await checker.checkForUpdates()).toEqual({
      isUpdateAvailable: false,
      currentVersion: checker.currentVersion,
      latestVersion: checker.currentVersion,
      shouldForceUpdate: false,
    });
    expect(fetchMock).not.toHaveBeenCalled();
    expect(checker.currentVersion).toMatch(/^\d+-unknown$/);
  });
});
