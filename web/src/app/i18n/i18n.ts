import i18n from 'i18next';
import LanguageDetector from 'i18next-browser-languagedetector';
import HttpBackend from 'i18next-http-backend';
import { initReactI18next } from 'react-i18next';
import { LANGUAGE_STORAGE_KEY, toInterfaceLanguage } from './language';

/**
 * Starts the translations: English and Czech tables fetched from
 * "/locales/{{lng}}/translation.json", both preloaded, English as fallback, the language taken
 * from local storage, then the browser, then the document's `lang`, and cached under `uiLanguage`.
 * `overrides` replaces single entries in both languages (addresses that are build settings).
 */
export function initTranslations(overrides: Record<string, string> = {}): Promise<unknown> {
  const applyOverrides = (language: string) => {
    for (const [key, value] of Object.entries(overrides)) {
      if (value) i18n.addResource(language, 'translation', key, value);
    }
  };
  i18n.on('loaded', (loaded: Record<string, unknown>) => Object.keys(loaded).forEach(applyOverrides));

  return i18n
    .use(HttpBackend)
    .use(LanguageDetector)
    .use(initReactI18next)
    .init({
      supportedLngs: ['en', 'cs'],
      fallbackLng: 'en',
      preload: ['en', 'cs'],
      load: 'languageOnly',
      ns: ['translation'],
      defaultNS: 'translation',
      backend: { loadPath: '/locales/{{lng}}/{{ns}}.json' },
      detection: {
        order: ['localStorage', 'navigator', 'htmlTag'],
        lookupLocalStorage: LANGUAGE_STORAGE_KEY,
        caches: ['localStorage'],
        convertDetectedLanguage: (detected: string) => toInterfaceLanguage(detected),
      },
      interpolation: { escapeValue: false },
      react: { useSuspense: true },
    });
}

export { i18n };
