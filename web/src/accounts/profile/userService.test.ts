import { DEVICE_ID_KEY } from './deviceInfo';
import type { UserRecords } from './userRecords';
import { createUserService } from './userService';

function memoryRecords() {
  const records = new Map<string, Record<string, unknown>>();
  const store: UserRecords = {
    read: async (uid) => records.get(uid) ?? null,
    write: (uid, data) => void records.set(uid, data),
    merge: (uid, data) => void records.set(uid, { ...records.get(uid), ...data }),
  };
  return { records, store };
}

describe('UserService', () => {
  beforeEach(() => {
    localStorage.clear();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => vi.useRealTimers());

  it('creates the record at the first visit with equal times and the current device', async () => {
    const { records, store } = memoryRecords();
    const service = createUserService(store);
    await service.saveUserInfo('u1', { email: 'ann@example.org' });
    const record = records.get('u1')!;
    expect(record).toMatchObject({ userId: 'u1', email: 'ann@example.org', externalNotAllowed: false });
    expect(record.datetimeCreated).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(record.datetimeRegistration).toBe(record.datetimeCreated);
    expect(record.datetimeLastVisit).toBe(record.datetimeCreated);
    expect(record.firstDevice).toEqual(service.getDeviceInfo());
  });

  it('stamps later visits from the same storage and adds one entry for a new storage', async () => {
    vi.useFakeTimers({ now: new Date('2026-03-01T10:00:00Z') });
    const { records, store } = memoryRecords();
    const service = createUserService(store);
    await service.saveUserInfo('u1', {});

    vi.setSystemTime(new Date('2026-03-02T10:00:00Z'));
    await service.saveUserInfo('u1', {});
    await service.saveUserInfo('u1', { language: 'cs' });
    let record = records.get('u1')!;
    expect(record.datetimeLastVisit).toBe('2026-03-02T10:00:00.000Z');
    expect(record.datetimeCreated).toBe('2026-03-01T10:00:00.000Z');
    expect(record.language).toBe('cs');
    expect(Object.keys(record.devices as object)).toHaveLength(1);

    localStorage.removeItem(DEVICE_ID_KEY);
    await service.saveUserInfo('u1', {});
    record = records.get('u1')!;
    expect(Object.keys(record.devices as object)).toHaveLength(2);
  });

  it('logs and rethrows a failed read', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const service = createUserService({ ...memoryRecords().store, read: async () => Promise.reject(new Error('offline')) });
    await expect(service.saveUserInfo('u1')).rejects.toThrow('offline');
    expect(error).toHaveBeenCalledWith('UserService: Error saving user info:', expect.any(Error));
  });

  it.each([
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.6099.71 Safari/537.36', { operatingSystem: 'windows', osVersion: '10.0', webViewVersion: '120.0.6099.71' }],
    ['Mozilla/5.0 (Linux; Android 14; Pixel 7 Build/UQ1A) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/121.0 Mobile Safari/537.36', { operatingSystem: 'android', osVersion: '14', model: 'Pixel 7' }],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Mobile/15E148 Safari/604.1', { operatingSystem: 'ios', osVersion: '17.2', webViewVersion: '17.2' }],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15', { operatingSystem: 'mac', osVersion: '10.15.7' }],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)', { operatingSystem: 'unknown', platform: 'web' }],
  ])('reads the device from %s', (userAgent, expected) => {
    vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(userAgent);
    const info = createUserService(memoryRecords().store).getDeviceInfo();
    expect(info).toMatchObject({ ...expected, isVirtual: false, language: 'en' });
    expect(info.identifier).toMatch(/^[0-9a-f-]{36}$/);
  });
});
