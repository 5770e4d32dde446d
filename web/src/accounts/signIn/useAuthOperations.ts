import { useMemo } from 'react';
import {
  useCheckEmail,
  useRegister,
  useSendPasswordReset,
  useSignIn,
  useSocialSignIn,
} from '../../data/auth/authMutations';
import type { AuthOperations } from './useAuthFlow';

/** The sign-in flow's operations, run as the data layer's query-cache mutations. */
export function useAuthOperations(): AuthOperations {
  const checkEmail = useCheckEmail().mutateAsync;
  const signIn = useSignIn().mutateAsync;
  const register = useRegister().mutateAsync;
  const sendPasswordReset = useSendPasswordReset().mutateAsync;
  const { google, apple } = useSocialSignIn();
  const signInWithGoogle = google.mutateAsync;
  const signInWithApple = apple.mutateAsync;
  return useMemo(
    () => ({
      checkEmail,
      signIn: (email, password) => signIn({ email, password }),
      register: (email, password) => register({ email, password }),
      sendPasswordReset,
      socialSignIn: (provider) => (provider === 'google' ? signInWithGoogle() : signInWithApple()),
    }),
    [checkEmail, signIn, register, sendPasswordReset, signInWithGoogle, signInWithApple],
  );
}
