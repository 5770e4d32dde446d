import type { TFunction } from 'i18next';

/** The provider ids of Google and Apple sign-in, and of the password provider. */
export const GOOGLE_PROVIDER_ID = 'google.com';
export const APPLE_PROVIDER_ID = 'apple.com';
export const PASSWORD_PROVIDER_ID = 'password';

/**
 * The text to show for a failure: a message beginning "auth." is a translation key and is
 * translated; any other message is shown unchanged; no message gives the fallback key's text.
 */
export function failureText(t: TFunction, error: unknown, fallbackKey: string): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  if (!message) return t(fallbackKey);
  return message.startsWith('auth.') ? t(message) : message;
}
