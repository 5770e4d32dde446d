import { useQuery } from '@tanstack/react-query';
import { nativeAuthService } from '../../data/auth/nativeAuthService';
import type { AuthUser } from '../../data/auth/toAuthUser';
import type { UserRecord } from '../../data/model/types';
import { isSessionActive } from '../../data/model/records';
import { queryKeys } from '../../data/queryKeys';
import { useSession } from '../../data/sessions/sessionQueries';
import { useUserData } from '../../data/users/userDataQuery';
import { useAuthContext } from './authContext';

/** The signed-in user as the pages see it: the account, with the profile record as `userData`. */
export type CurrentUser = AuthUser & { userData: UserRecord | null };

/** The cached signed-in user; it never goes stale (sign-in changes rewrite it). */
export const authUserQueryOptions = {
  queryKey: queryKeys.authUser,
  queryFn: () => nativeAuthService.getCurrentUser(),
  staleTime: Infinity,
};

/**
 * The current user, absent when nobody is signed in, loading until both the user query and the
 * authentication provider's first state are known; and whether the user has a live session.
 */
export function useCurrentUser(): { user: CurrentUser | null; isLoading: boolean; sessionActive: boolean } {
  const { isInitialized } = useAuthContext();
  const authUser = useQuery<AuthUser | null>(authUserQueryOptions);
  const userData = useUserData();
  const session = useSession();
  const account = authUser.data ?? null;
  return {
    user: account ? { ...account, userData: userData.data ?? null } : null,
    isLoading: authUser.isLoading || !isInitialized,
    sessionActive: account !== null && session.data != null && isSessionActive(session.data),
  };
}
