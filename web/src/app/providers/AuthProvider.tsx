import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { saveUserInfo } from '../../accounts/profile/userService';
import { nativeAuthService } from '../../data/auth/nativeAuthService';
import type { AuthUser } from '../../data/auth/toAuthUser';
import { queryKeys } from '../../data/queryKeys';
import { AuthContext } from './authContext';

/** The longest the interface waits for the first sign-in state before going on without it. */
export const AUTH_INITIALIZATION_TIMEOUT_MS = 2000;

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const pad = (value: number, width = 2) => String(value).padStart(width, '0');

/** "MMM dd, HH:mm:ss.SSS" in local time. */
export function logTime(date: Date): string {
  return `${MONTHS[date.getMonth()]} ${pad(date.getDate())}, ${pad(date.getHours())}:${pad(date.getMinutes())}:${pad(date.getSeconds())}.${pad(date.getMilliseconds(), 3)}`;
}

function recordVisit(user: AuthUser): void {
  saveUserInfo(user.uid, user.email ? { email: user.email } : {}).catch((error) =>
    console.error('AuthProvider: Error tracking user visit:', error),
  );
}

/**
 * Turns the sign-in state reports into the cached user under ["auth","user"], records each new
 * user's visit, and tells when the first state is known.
 */
export function AuthProvider({ children }: { children: ReactNode }) {
  const queryClient = useQueryClient();
  const [isInitialized, setIsInitialized] = useState(false);

  useEffect(() => {
    let initialized = false;
    let lastUid: string | null | undefined;
    const markInitialized = () => {
      if (initialized) return;
      initialized = true;
      setIsInitialized(true);
    };

    const removeListener = nativeAuthService.onAuthStateChanged((user) => {
      console.log(`AuthProvider: Auth state changed ${logTime(new Date())}`);
      console.log('AuthProvider: User:', user);
      const uid = user?.uid ?? null;
      if (initialized && uid === lastUid) return;
      lastUid = uid;
      queryClient.setQueryData(queryKeys.authUser, user);
      if (user) recordVisit(user);
      markInitialized();
    });

    void nativeAuthService.getCurrentUser().then((user) => {
      if (!user) return;
      queryClient.setQueryData(queryKeys.authUser, user);
      markInitialized();
    });

    const timer = window.setTimeout(markInitialized, AUTH_INITIALIZATION_TIMEOUT_MS);
    return () => {
      window.clearTimeout(timer);
      removeListener();
      nativeAuthService.clearAuthListeners();
    };
  }, [queryClient]);

  const value = useMemo(() => ({ isInitialized }), [isInitialized]);
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}
