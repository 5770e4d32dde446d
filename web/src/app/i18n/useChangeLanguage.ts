import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { saveUserInfo } from '../../accounts/profile/userService';
import { useCurrentUser } from '../providers/useCurrentUser';
import type { Language } from './language';

/**
 * Switches the interface language at once (the choice is kept under `uiLanguage`) and, while a
 * user is signed in, records it in the user's profile. A failed profile write is only logged,
 * under `logPrefix`; the interface language stays changed.
 */
export function useChangeLanguage(logPrefix: string) {
  const { i18n } = useTranslation();
  const { user } = useCurrentUser();
  const uid = user?.uid;
  return useCallback(
    async (language: Language) => {
      await i18n.changeLanguage(language);
      if (!uid) return;
      try {
        await saveUserInfo(uid, { language });
      } catch (error) {
        console.error(`${logPrefix}: Error updating user language:`, error);
      }
    },
    [i18n, uid, logPrefix],
  );
}
