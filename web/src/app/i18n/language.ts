/** The interface languages. */
export type Language = 'en' | 'cs';

/** Local-storage key under which the chosen or detected language is kept. */
export const LANGUAGE_STORAGE_KEY = 'uiLanguage';

const CZECH_ALIASES = new Set(['cs', 'cz', 'czech', 'sk', 'slovak']);

/**
 * Maps any detected language text to an interface language: lower-cased and cut at the first
 * "-", Czech and Slovak variants give "cs", everything else "en".
 */
export function toInterfaceLanguage(detected: string | undefined | null): Language {
  const primary = (detected ?? '').toLowerCase().split('-')[0];
  return CZECH_ALIASES.has(primary) ? 'cs' : 'en';
}
