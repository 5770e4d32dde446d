/**
 * The sign-in operations as query-cache mutations, with their effects on the cache: after a
 * sign-in the cached user is read again and the library queries go stale; after a sign-out the
 * whole cache is emptied first.
 */
import { useMutation, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { queryKeys } from '../queryKeys';
import { useAppStore } from '../stores/appStore';
import { nativeAuthService } from './nativeAuthService';

function markLibraryStale(client: QueryClient): void {
  void client.invalidateQueries({ queryKey: queryKeys.songs });
  void client.invalidateQueries({ queryKey: queryKeys.playlists });
  void client.invalidateQueries({ queryKey: queryKeys.authors });
}

/** What follows every successful sign-in or registration. */
export async function afterSignIn(client: QueryClient): Promise<void> {
  useAppStore.getState().setUserExplicitlySignedOut(false);
  await client.refetchQueries({ queryKey: queryKeys.authUser });
  markLibraryStale(client);
}

/** What follows a successful sign-out. */
export async function afterSignOut(client: QueryClient): Promise<void> {
  client.clear();
  client.setQueryData(queryKeys.authUser, null);
  await client.refetchQueries({ queryKey: queryKeys.authUser });
  markLibraryStale(client);
}

export function useSignIn() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ email, password }: { email: string; password: string }) =>
      nativeAuthService.signInWithEmail(email, password),
    onSuccess: () => afterSignIn(client),
    onError: (error) => console.error('🔐 [useSignIn] onError called with error:', error),
  });
}

export function useRegister() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ email, password }: { email: string; password: string }) =>
      nativeAuthService.registerWithEmail(email, password),
    onSuccess: () => afterSignIn(client),
  });
}

export function useSignOut() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: () => nativeAuthService.signOut(),
    onSuccess: () => afterSignOut(client),
  });
}

export function useSendPasswordReset() {
  return useMutation({ mutationFn: (email: string) => nativeAuthService.sendPasswordReset(email) });
}

export function useCheckEmail() {
  return useMutation({ mutationFn: (email: string) => nativeAuthService.checkEmailExists(email) });
}

export function useSignInWithCustomToken() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (token: string) => nativeAuthService.signInWithCustomToken(token),
    onSuccess: () => afterSignIn(client),
  });
}

/** Google and Apple sign-in, each its own mutation. */
export function useSocialSignIn() {
  const client = useQueryClient();
  const google = useMutation({
    mutationFn: () => nativeAuthService.signInWithGoogle(),
    onSuccess: () => afterSignIn(client),
  });
  const apple = useMutation({
    mutationFn: () => nativeAuthService.signInWithApple(),
    onSuccess: () => afterSignIn(client),
  });
  return { google, apple };
}
