import { Alert, Anchor, Divider, Group, Paper, PasswordInput, Stack, Text, TextInput } from '@mantine/core';
import { useEffect, useRef, type FormEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '../../app/ui/Button';
import { Checkbox } from '../../app/ui/Checkbox';
import { SocialSignInButtons } from './SocialSignInButtons';
import type { AuthFlow } from './useAuthFlow';

/** Delay before the password field of the login and register steps takes the focus. */
export const PASSWORD_FOCUS_DELAY_MS = 100;

function Form({ onSubmit, children }: { onSubmit: () => void; children: ReactNode }) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <form onSubmit={submit} noValidate>
      <Stack gap="sm">{children}</Stack>
    </form>
  );
}

function usePasswordFocus() {
  const ref = useRef<HTMLInputElement>(null);
  useEffect(() => {
    const timer = window.setTimeout(() => {
      const field = ref.current;
      // Someone already typing in another field of the form keeps the focus (and the keys) there.
      if (!field || field.form?.contains(document.activeElement)) return;
      field.focus();
    }, PASSWORD_FOCUS_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, []);
  return ref;
}

function AccountBox({ labelKey, flow }: { labelKey: string; flow: AuthFlow }) {
  const { t } = useTranslation();
  return (
    <Paper withBorder p="xs" radius="md">
      <Group justify="space-between" wrap="nowrap">
        <div style={{ minWidth: 0 }}>
          <Text size="xs" c="dimmed">
            {t(labelKey)}
          </Text>
          <Text size="sm" fw={700} truncate>
            {flow.fields.email}
          </Text>
        </div>
        <Button variant="subtle" size="xs" onClick={flow.notYou}>
          {t('auth.notYou')}
        </Button>
      </Group>
    </Paper>
  );
}

export function EmailStep({ flow }: { flow: AuthFlow }) {
  const { t } = useTranslation();
  const checking = flow.pending === 'check';
  return (
    <Stack gap="md">
      <Form onSubmit={flow.submitEmail}>
        <TextInput
          type="email"
          label={t('auth.email')}
          placeholder={t('auth.enterEmail')}
          value={flow.fields.email}
          onChange={(event) => flow.fields.setEmail(event.currentTarget.value)}
          autoComplete="email"
          autoFocus
        />
        <Button type="submit" fullWidth loading={checking}>
          {checking ? t('auth.checking') : t('auth.continue')}
        </Button>
      </Form>
      <Divider label={t('auth.orContinueWith')} labelPosition="center" />
      <SocialSignInButtons providers={null} pending={flow.pending} onSignIn={flow.socialSignIn} />
    </Stack>
  );
}

export function LoginStep({ flow }: { flow: AuthFlow }) {
  const { t } = useTranslation();
  const passwordRef = usePasswordFocus();
  return (
    <Form onSubmit={flow.submitLogin}>
      <AccountBox labelKey="auth.signingInAs" flow={flow} />
      <PasswordInput
        ref={passwordRef}
        label={t('auth.password')}
        placeholder={t('auth.enterPassword')}
        value={flow.fields.password}
        onChange={(event) => flow.fields.setPassword(event.currentTarget.value)}
        autoComplete="current-password"
      />
      <Button type="submit" fullWidth loading={flow.pending === 'signIn'} disabled={flow.pending !== null && flow.pending !== 'signIn'}>
        {t('auth.signIn')}
      </Button>
      <Button
        variant="subtle"
        size="sm"
        disabled={!flow.fields.email.trim() || (flow.pending !== null && flow.pending !== 'reset')}
        loading={flow.pending === 'reset'}
        onClick={flow.forgotPassword}
      >
        {t('auth.forgotPassword')}
      </Button>
    </Form>
  );
}

export function RegisterStep({ flow }: { flow: AuthFlow }) {
  const { t } = useTranslation();
  const passwordRef = usePasswordFocus();
  const link = (href: string, text: string) => (
    <Anchor href={href} target="_blank" rel="noopener noreferrer" onClick={(event) => event.stopPropagation()}>
      {text}
    </Anchor>
  );
  return (
    <Form onSubmit={flow.submitRegistration}>
      <AccountBox labelKey="auth.creatingAccountFor" flow={flow} />
      <PasswordInput
        ref={passwordRef}
        label={t('auth.password')}
        placeholder={t('auth.enterPasswordMin')}
        value={flow.fields.password}
        onChange={(event) => flow.fields.setPassword(event.currentTarget.value)}
        autoComplete="new-password"
      />
      <PasswordInput
        label={t('auth.confirmPassword')}
        placeholder={t('auth.confirmYourPassword')}
        value={flow.fields.confirmation}
        onChange={(event) => flow.fields.setConfirmation(event.currentTarget.value)}
        autoComplete="new-password"
      />
      <Group gap={6} wrap="nowrap" align="flex-start">
        <Checkbox checked={flow.fields.agreed} onChange={flow.fields.setAgreed} size="sm" aria-label={t('auth.termsAgreement')} />
        <Text size="sm">
          {t('auth.termsAgreement')} {link(t('auth.termsAgreementLink'), t('auth.termsAgreementText'))} {t('auth.termsAgreementAnd')}{' '}
          {link(t('auth.privacyPolicyLink'), t('auth.privacyPolicyText'))}
        </Text>
      </Group>
      <Button type="submit" fullWidth loading={flow.pending === 'register'}>
        {t('auth.createAccount')}
      </Button>
    </Form>
  );
}

export function SocialStep({ flow }: { flow: AuthFlow }) {
  return (
    <Stack gap="sm">
      <AccountBox labelKey="auth.signingInAs" flow={flow} />
      <SocialSignInButtons providers={flow.providers} pending={flow.pending} onSignIn={flow.socialSignIn} />
    </Stack>
  );
}

export function FlowError({ error }: { error: string | null }) {
  if (!error) return null;
  return (
    <Alert color="red" variant="light" role="alert">
      {error}
    </Alert>
  );
}
