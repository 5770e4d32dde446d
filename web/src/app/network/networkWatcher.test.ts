import { NETWORK_NOTICE_DELAY_MS, watchNetworkStatus } from './networkWatcher';

describe('watchNetworkStatus', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  async function start(readInitialStatus: () => boolean | Promise<boolean> = () => true) {
    const setOnline = vi.fn();
    const announce = vi.fn();
    const stop = watchNetworkStatus({ setOnline, announce, readInitialStatus });
    await vi.advanceTimersByTimeAsync(0);
    return { setOnline, announce, stop };
  }

  it('stores the initial status without a notice', async () => {
    const { setOnline, announce } = await start(() => false);
    expect(setOnline.mock.calls).toEqual([[false]]);
    await vi.advanceTimersByTimeAsync(NETWORK_NOTICE_DELAY_MS * 2);
    expect(announce).not.toHaveBeenCalled();
  });

  it('counts as online with a warning when the initial status cannot be read', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { setOnline } = await start(() => Promise.reject(new Error('Network status timeout')));
    expect(setOnline.mock.calls).toEqual([[true]]);
    expect(warn).toHaveBeenCalledWith('Failed to get initial network status:', expect.any(Error));
  });

  it('flips the status at once but announces only the last state of a quick flap', async () => {
    const { setOnline, announce } = await start();
    window.dispatchEvent(new Event('offline'));
    expect(setOnline).toHaveBeenLastCalledWith(false);
    await vi.advanceTimersByTimeAsync(NETWORK_NOTICE_DELAY_MS - 100);
    window.dispatchEvent(new Event('online'));
    expect(setOnline.mock.calls).toEqual([[true], [false], [true]]);
    await vi.advanceTimersByTimeAsync(NETWORK_NOTICE_DELAY_MS);
    expect(announce.mock.calls).toEqual([[true]]);
  });

  it('ignores a change equal to the last known status', async () => {
    const { setOnline, announce } = await start();
    window.dispatchEvent(new Event('online'));
    await vi.advanceTimersByTimeAsync(NETWORK_NOTICE_DELAY_MS);
    expect(setOnline.mock.calls).toEqual([[true]]);
    expect(announce).not.toHaveBeenCalled();
  });

  it('announces an offline change after the delay and nothing once stopped', async () => {
    const { announce, stop } = await start();
    window.dispatchEvent(new Event('offline'));
    await vi.advanceTimersByTimeAsync(NETWORK_NOTICE_DELAY_MS);
    expect(announce.mock.calls).toEqual([[false]]);
    window.dispatchEvent(new Event('online'));
    stop();
    await vi.advanceTimersByTimeAsync(NETWORK_NOTICE_DELAY_MS);
    expect(announce.mock.calls).toEqual([[false]]);
  });
});
