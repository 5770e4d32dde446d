/** The outcome of a version check. */
export interface VersionCheckResult {
  isUpdateAvailable: boolean;
  currentVersion: string;
  latestVersion: string;
  shouldForceUpdate: boolean;
}

interface VersionStamp {
  buildTime?: string;
  hash?: string;
}

const NO_CACHE: RequestInit = {
  cache: 'no-cache',
  headers: { 'Cache-Control': 'no-cache, no-store, must-revalidate', Pragma: 'no-cache', Expires: '0' },
};

const buildText = (stamp: VersionStamp) => `${stamp.buildTime}-${stamp.hash}`;

/** True where automatic interface updates make sense: a web view that offers service workers. */
function shouldEnableAutoUpdates(): boolean {
  const nativeMobileContainer = Boolean((window as { Capacitor?: { isNativePlatform?: () => boolean } }).Capacitor?.isNativePlatform?.());
  return !nativeMobileContainer && 'serviceWorker' in navigator;
}

/**
 * Finds out whether a newer build of the interface is being served, by reading `/version.json`
 * twice. One instance per page load; concurrent callers share the running check's result.
 */
export class VersionChecker {
  private static instance: VersionChecker | undefined;

  /** The time of this page load followed by "-unknown"; the fallback build text. */
  readonly currentVersion = `${Date.now()}-unknown`;
  isChecking = false;
  isApplyingUpdate = false;
  private updateCallbacks: Array<(result: VersionCheckResult) => void> = [];
  private readonly isEnabled: boolean;

  private constructor(enabled = shouldEnableAutoUpdates()) {
    this.isEnabled = enabled;
  }

  /** The single instance. */
  static getInstance(): VersionChecker {
    VersionChecker.instance ??= new VersionChecker();
    return VersionChecker.instance;
  }

  /** A separate instance with a fixed enabled flag, for tests. */
  static createForTest(enabled: boolean): VersionChecker {
    return new VersionChecker(enabled);
  }

  isAutoUpdateEnabled(): boolean {
    return this.isEnabled;
  }

  getCurrentVersionInfo(): string {
    return this.currentVersion;
  }

  getVersionUrl(): string {
    return `/version.json?t=${Date.now()}`;
  }

  shouldForceUpdate(current: string, latest: string): boolean {
    return current !== latest;
  }

  private noUpdate(): VersionCheckResult {
    return { isUpdateAvailable: false, currentVersion: this.currentVersion, latestVersion: this.currentVersion, shouldForceUpdate: false };
  }

  /** The build text of the served version file, or nothing when it cannot be read. */
  async getCurrentVersionFromFile(): Promise<string | undefined> {
    try {
      const response = await fetch(this.getVersionUrl(), NO_CACHE);
      if (!response.ok) return undefined;
      return buildText((await response.json()) as VersionStamp);
    } catch (error) {
      console.warn('Could not fetch current version from file:', error);
      return undefined;
    }
  }

  async checkForUpdates(): Promise<VersionCheckResult> {
    if (!this.isEnabled || this.isApplyingUpdate) return this.noUpdate();
    if (this.isChecking) return new Promise((resolve) => this.updateCallbacks.push(resolve));

    this.isChecking = true;
    let result: VersionCheckResult;
    try {
      result = await this.compareServedVersions();
    } catch (error) {
      console.error('Version check failed:', error);
      result = await this.checkServiceWorkerUpdate();
    } finally {
      this.isChecking = false;
    }
    const waiters = this.updateCallbacks;
    this.updateCallbacks = [];
    waiters.forEach((resolve) => resolve(result));
    return result;
  }

  private async compareServedVersions(): Promise<VersionCheckResult> {
    const current = (await this.getCurrentVersionFromFile()) ?? this.currentVersion;
    const response = await fetch(this.getVersionUrl(), NO_CACHE);
    if (!response.ok) throw new Error(`Failed to fetch version info: ${response.status} ${response.statusText}`);
    const latest = buildText((await response.json()) as VersionStamp);
    const isUpdateAvailable = latest !== current;
    const shouldForceUpdate = isUpdateAvailable && this.shouldForceUpdate(current, latest);
    console.log('isUpdateAvailable', isUpdateAvailable);
    console.log('currentVersionToUse', current);
    console.log('latestVersion', latest);
    console.log('shouldForceUpdate', shouldForceUpdate);
    return { isUpdateAvailable, currentVersion: current, latestVersion: latest, shouldForceUpdate };
  }

  async checkServiceWorkerUpdate(): Promise<VersionCheckResult> {
    try {
      if ('serviceWorker' in navigator) {
        const registration = await navigator.serviceWorker.getRegistration();
        if (registration) {
          await registration.update();
          if (registration.waiting) {
            return { isUpdateAvailable: true, currentVersion: this.currentVersion, latestVersion: 'service-worker-update', shouldForceUpdate: true };
          }
        }
      }
    } catch (error) {
      console.error('Service worker update check failed:', error);
    }
    return this.noUpdate();
  }

  /** Asks a waiting service worker to take over and reloads the page. */
  async forceRefresh(): Promise<void> {
    try {
      const registration = 'serviceWorker' in navigator ? await navigator.serviceWorker.getRegistration() : undefined;
      registration?.waiting?.postMessage({ type: 'SKIP_WAITING' });
    } finally {
      window.location.reload();
    }
  }
}
