import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { show } from '../../app/notices/noticeStore';
import { useAppStore } from '../../data/stores/appStore';
import { isHostPresent, listen } from '../../platform/hostBridge';
import { useSignInWithCustomToken } from '../../data/auth/authMutations';
import { tokenFromLinks } from './loginLink';

/** Host event that carries the `zorvane://` links delivered to the running program. */
export const DEEP_LINK_EVENT = 'deep-link://new-url';

/**
 * Inside the desktop host: signs in with the token of each delivered sign-in link. Registered
 * once when the interface starts and kept for the life of the page.
 */
export function DeepLinkSignInListener() {
  const { t } = useTranslation();
  const signInWithCustomToken = useSignInWithCustomToken();
  const latest = useRef({ t, signIn: signInWithCustomToken.mutateAsync });
  latest.current = { t, signIn: signInWithCustomToken.mutateAsync };

  useEffect(() => {
    if (!isHostPresent()) return;
    return listen<string[]>(DEEP_LINK_EVENT, (event) => {
      const token = tokenFromLinks(event.payload);
      if (token === null) return;
      const store = useAppStore.getState();
      store.setGlobalLoading(true);
      store.setAuthLoading(true);
      const { t: translate, signIn } = latest.current;
      signIn(token)
        .then(() => show({ title: translate('auth.signInSuccess'), message: translate('auth.welcomeBack'), color: 'green' }))
        .catch((error: unknown) => {
          console.error('Error signing in with custom token:', error);
          show({ title: translate('auth.signInFailed'), message: translate('auth.tryAgain'), color: 'red' });
        })
        // The sign-in is settled either way; lowering `authLoading` also ends the global loader.
        .finally(() => useAppStore.getState().setAuthLoading(false));
    });
  }, []);
  return null;
}
