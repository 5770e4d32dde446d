/** What the profile records about a device the user signed in from. */
export interface DeviceInfo {
  model?: string;
  platform: 'web';
  operatingSystem?: 'android' | 'ios' | 'windows' | 'mac' | 'unknown';
  osVersion?: string;
  manufacturer?: string;
  isVirtual?: boolean;
  webViewVersion?: string;
  identifier?: string;
  language: 'en' | 'cs';
  /** Only in the fallback answer, when gathering failed as a whole. */
  timestamp?: string;
}

/** Local-storage key of this web view's device identifier. */
export const DEVICE_ID_KEY = 'device-uid';
/** Local-storage key whose value overrides the system language. */
export const LANGUAGE_OVERRIDE_KEY = 'language';

function operatingSystem(userAgent: string): DeviceInfo['operatingSystem'] {
  if (/android/i.test(userAgent)) return 'android';
  if (/iPad|iPhone|iPod/.test(userAgent)) return 'ios';
  if (userAgent.includes('Win')) return 'windows';
  if (/mac/i.test(userAgent)) return 'mac';
  return 'unknown';
}

function osVersion(userAgent: string): string | undefined {
  const patterns = [/Windows NT ([\d.]+)/, /Android ([\d.]+)/, /(?:iPhone|CPU) OS ([\d_]+)/, /Mac OS X ([\d_.]+)/];
  for (const pattern of patterns) {
    const match = pattern.exec(userAgent);
    if (match) return match[1].replace(/_/g, '.');
  }
  return undefined;
}

/** The browser's own version where it names one, else the engine's. */
function webViewVersion(userAgent: string): string | undefined {
  for (const product of ['Chrome', 'Firefox', 'Version', 'AppleWebKit']) {
    const match = new RegExp(`${product}/([\\d.]+)`).exec(userAgent);
    if (match) return match[1];
  }
  return undefined;
}

function model(userAgent: string): string | undefined {
  const inside = /\(([^)]+)\)/.exec(userAgent)?.[1];
  if (!inside) return undefined;
  const android = /Android [\d.]+; ([^;]+?)(?: Build\/.*)?$/.exec(inside);
  return (android?.[1] ?? inside).trim() || undefined;
}

function deviceIdentifier(): string {
  const existing = window.localStorage.getItem(DEVICE_ID_KEY);
  if (existing) return existing;
  const created = crypto.randomUUID();
  window.localStorage.setItem(DEVICE_ID_KEY, created);
  return created;
}

function deviceLanguage(): 'en' | 'cs' {
  const override = window.localStorage.getItem(LANGUAGE_OVERRIDE_KEY);
  if (override) return override === 'cs' ? 'cs' : 'en';
  try {
    return navigator.language.toLowerCase().split('-')[0] === 'cs' ? 'cs' : 'en';
  } catch (error) {
    console.warn('UserService: Could not get language code:', error);
    return 'en';
  }
}

function withoutMissing<T extends object>(info: T): T {
  return Object.fromEntries(Object.entries(info).filter(([, value]) => value !== undefined && value !== '')) as T;
}

/** The device info of this web view; a minimal answer when it cannot be gathered. */
export function getDeviceInfo(): DeviceInfo {
  try {
    const userAgent = navigator.userAgent;
    // The application's own name, identifier, build and version are known only to mobile builds.
    console.warn('UserService: Could not get app info:', new Error('not available in this build'));
    return withoutMissing<DeviceInfo>({
      model: model(userAgent),
      platform: 'web',
      operatingSystem: operatingSystem(userAgent),
      osVersion: osVersion(userAgent),
      manufacturer: navigator.vendor,
      isVirtual: false,
      webViewVersion: webViewVersion(userAgent),
      identifier: deviceIdentifier(),
      language: deviceLanguage(),
    });
  } catch (error) {
    console.error('UserService: Error getting device info:', error);
    return { platform: 'web', language: 'en', timestamp: new Date().toISOString() };
  }
}
