import { useCallback, useState, type Dispatch, type SetStateAction } from 'react';
import { useTranslation } from 'react-i18next';
import { useAppStore } from '../../data/stores/appStore';
import { show } from '../../app/notices/noticeStore';
import { APPLE_PROVIDER_ID, failureText, GOOGLE_PROVIDER_ID, PASSWORD_PROVIDER_ID } from './authMessages';

/** The steps of the browser sign-in flow. */
export type AuthStep = 'email' | 'login' | 'register' | 'social';

/** The social providers offered. */
export type SocialProvider = 'google' | 'apple';

/** What the flow needs from the authentication service. */
export interface AuthOperations {
  checkEmail: (email: string) => Promise<{ exists: boolean; providers: string[] } | null | undefined>;
  signIn: (email: string, password: string) => Promise<unknown>;
  register: (email: string, password: string) => Promise<unknown>;
  sendPasswordReset: (email: string) => Promise<unknown>;
  socialSignIn: (provider: SocialProvider) => Promise<unknown>;
}

/** Shortest password a new account may have. */
export const MIN_PASSWORD_LENGTH = 6;

/** The step an existing account continues with, by its sign-in providers. */
export function stepForProviders(providers: string[]): AuthStep {
  if (providers.includes(PASSWORD_PROVIDER_ID)) return 'login';
  if (providers.includes(GOOGLE_PROVIDER_ID) || providers.includes(APPLE_PROVIDER_ID)) return 'social';
  return 'login';
}

/** The first failing registration check's key, in the order the form checks them. */
export function registrationProblem(password: string, confirmation: string, agreed: boolean): string | null {
  if (!password || !confirmation) return 'auth.fillAllFields';
  if (!agreed) return 'auth.agreeToTerms';
  if (password.length < MIN_PASSWORD_LENGTH) return 'auth.passwordTooShort';
  if (password !== confirmation) return 'auth.passwordsDoNotMatch';
  return null;
}

type Field<T> = [T, Dispatch<SetStateAction<T>>];

/**
 * The state and submits of the browser sign-in flow. Every submit first refuses while offline,
 * then clears the previous error; failures become the error shown above the form.
 */
export function useAuthFlow(operations: AuthOperations, onSuccess: () => void) {
  const { t } = useTranslation();
  const networkOnline = useAppStore((state) => state.networkOnline);
  const [step, setStep] = useState<AuthStep>('email');
  const [email, setEmail]: Field<string> = useState('');
  const [password, setPassword]: Field<string> = useState('');
  const [confirmation, setConfirmation]: Field<string> = useState('');
  const [agreed, setAgreed]: Field<boolean> = useState(false);
  const [providers, setProviders] = useState<string[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [pending, setPending] = useState<null | 'check' | 'signIn' | 'register' | 'reset' | SocialProvider>(null);

  /** Runs a submit unless offline; clears the previous error first. */
  const submit = useCallback(
    async (kind: NonNullable<typeof pending>, work: () => Promise<void>) => {
      if (networkOnline === false) {
        show({ title: t('network.weAreOfflineTitle'), message: t('network.weAreOffline'), color: 'red' });
        return;
      }
      setError(null);
      setPending(kind);
      try {
        await work();
      } finally {
        setPending(null);
      }
    },
    [networkOnline, t],
  );

  const signedIn = useCallback(() => {
    show({ title: t('auth.signInSuccess'), message: t('auth.welcomeBack'), color: 'green' });
    onSuccess();
  }, [onSuccess, t]);

  const submitEmail = () =>
    submit('check', async () => {
      if (!email.trim()) {
        setError(t('auth.enterEmail'));
        return;
      }
      try {
        const result = await operations.checkEmail(email.trim());
        if (!result) {
          console.error('🔐 [MultistepAuthFlow] Email check returned null/undefined result');
          setError(t('auth.genericError'));
          return;
        }
        setProviders(result.providers);
        setStep(result.exists ? stepForProviders(result.providers) : 'register');
      } catch (failure) {
        console.error('🔐 [MultistepAuthFlow] Email check failed:', failure);
        setError(t('auth.genericError'));
      }
    });

  const submitLogin = () =>
    submit('signIn', async () => {
      if (!password) {
        setError(t('auth.enterPassword'));
        return;
      }
      try {
        await operations.signIn(email.trim(), password);
        signedIn();
      } catch (failure) {
        console.error('🔐 [MultistepAuthFlow] Sign in failed:', failure);
        setError(failureText(t, failure, 'auth.signInFailed'));
      }
    });

  const submitRegistration = () =>
    submit('register', async () => {
      const problem = registrationProblem(password, confirmation, agreed);
      if (problem) {
        setError(t(problem));
        return;
      }
      try {
        await operations.register(email.trim(), password);
        show({ title: t('auth.registrationSuccess'), message: t('auth.accountCreated'), color: 'green' });
        onSuccess();
      } catch (failure) {
        setError(failureText(t, failure, 'auth.registrationFailed'));
      }
    });

  const forgotPassword = () =>
    submit('reset', async () => {
      try {
        await operations.sendPasswordReset(email.trim());
        setError(null);
        window.alert(t('auth.resetEmailSent'));
      } catch (failure) {
        setError(failureText(t, failure, 'auth.failedToSendReset'));
      }
    });

  const socialSignIn = (provider: SocialProvider) =>
    submit(provider, async () => {
      try {
        await operations.socialSignIn(provider);
        signedIn();
      } catch (failure) {
        const message = failure instanceof Error ? failure.message : '';
        setError(message ? failureText(t, failure, '') : provider === 'google' ? 'Google sign in failed' : 'Apple sign in failed');
      }
    });

  /** Back to the e-mail step; the address stays, everything else is cleared. */
  const notYou = () => {
    setStep('email');
    setPassword('');
    setConfirmation('');
    setAgreed(false);
    setError(null);
    setProviders(null);
  };

  return {
    step,
    fields: { email, setEmail, password, setPassword, confirmation, setConfirmation, agreed, setAgreed },
    providers,
    error,
    pending,
    submitEmail,
    submitLogin,
    submitRegistration,
    forgotPassword,
    socialSignIn,
    notYou,
  };
}

export type AuthFlow = ReturnType<typeof useAuthFlow>;
