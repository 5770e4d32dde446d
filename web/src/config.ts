/**
 * Every build-time setting of the interface, in one place.
 *
 * Each value comes from a Vite build variable (`VITE_...`, given in the environment of
 * `vite build` or in a `.env` file) and falls back to a default that works against a local
 * zorvane-server started with its defaults (`zorvane-server --data-dir DIR`, listening on
 * 127.0.0.1:8080 and serving the interface, the store, the song index and the export routes).
 * Nothing here changes at run time.
 */

const LOCAL_SERVER = 'http://127.0.0.1:8080';

function setting(value: string | undefined, fallback: string): string {
  const trimmed = value?.trim();
  return trimmed ? trimmed : fallback;
}

function withoutTrailingSlash(address: string): string {
  return address.replace(/\/+$/, '');
}

const env = import.meta.env;

export interface AppConfig {
  /** Address of zorvane-server's store, accounts and functions (`/v1/...`). */
  cloudAddress: string;
  /** Address of the web application: session links and the desktop-authorization page. */
  webAppAddress: string;
  /** Address of the song index server (`/indexes/songs/...`). */
  searchAddress: string;
  /** The song index's search-only key; it may search and read, never write. */
  searchKey: string;
  /** Address of the song-export server (`/songExport/...`, `/allExport/...`). */
  exportAddress: string;
  /** Name of the outside source whose index songs count as checked. */
  checkedSource: string;
  /** Address of the download server that holds the update feed and packages. */
  downloadAddress: string;
  /** Public key (minisign) that signs update packages. */
  updatePublicKey: string;
  /** The application identifier. */
  appIdentifier: string;
  /** Contact address shown to users. */
  contactAddress: string;
  /** Terms-of-service page. */
  termsAddress: string;
  /** Privacy-policy page. */
  privacyAddress: string;
}

export const config: AppConfig = Object.freeze({
  cloudAddress: withoutTrailingSlash(setting(env.VITE_CLOUD_ADDRESS, LOCAL_SERVER)),
  webAppAddress: withoutTrailingSlash(setting(env.VITE_WEB_APP_ADDRESS, LOCAL_SERVER)),
  searchAddress: withoutTrailingSlash(setting(env.VITE_SEARCH_ADDRESS, LOCAL_SERVER)),
  searchKey: setting(env.VITE_SEARCH_KEY, 'zorvane-local-search-key'),
  exportAddress: withoutTrailingSlash(setting(env.VITE_EXPORT_ADDRESS, LOCAL_SERVER)),
  checkedSource: setting(env.VITE_CHECKED_SOURCE, 'zorvane'),
  downloadAddress: withoutTrailingSlash(setting(env.VITE_DOWNLOAD_ADDRESS, LOCAL_SERVER)),
  updatePublicKey: setting(env.VITE_UPDATE_PUBLIC_KEY, ''),
  appIdentifier: setting(env.VITE_APP_IDENTIFIER, 'org.zorvane.desktop'),
  contactAddress: setting(env.VITE_CONTACT_ADDRESS, 'support@zorvane.org'),
  termsAddress: setting(env.VITE_TERMS_ADDRESS, 'https://zorvane.org/terms'),
  privacyAddress: setting(env.VITE_PRIVACY_ADDRESS, 'https://zorvane.org/privacy'),
});
