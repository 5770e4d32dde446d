import { config } from '../../config';
import { routeWindowOpenToBrowser } from '../../platform/externalLinks';
import { initTranslations } from '../i18n/i18n';
import { installConsoleFilter } from './consoleFilter';
import { keepScreenAwake } from './keepAwake';
import { VersionChecker } from './versionChecker';

/**
 * The start-up steps that run before the first render, in order: translations, the console
 * filter, the window-opening override inside the host, keep-awake and the version check.
 * The persisted stores start restoring as soon as their modules load.
 */
export function boot(): void {
  void initTranslations({
    'home.contactEmail': config.contactAddress,
    'auth.termsAgreementLink': config.termsAddress,
    'auth.privacyPolicyLink': config.privacyAddress,
  });
  installConsoleFilter();
  routeWindowOpenToBrowser();
  try {
    void keepScreenAwake();
    startVersionCheck();
  } catch (error) {
    console.error('App Ready permission denied or not available:', error);
  }
}

function startVersionCheck(): void {
  const checker = VersionChecker.getInstance();
  if (!checker.isAutoUpdateEnabled()) return;
  checker
    .checkForUpdates()
    .then((result) => {
      if (result.isUpdateAvailable && result.shouldForceUpdate) void checker.forceRefresh();
    })
    .catch((error) => console.error('Version check failed during app initialization:', error));
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('controllerchange', () => window.location.reload());
  }
}
