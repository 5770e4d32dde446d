import { Stack, Text, Title } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { EmailStep, FlowError, LoginStep, RegisterStep, SocialStep } from './AuthSteps';
import { useAuthFlow, type AuthOperations, type AuthStep } from './useAuthFlow';

const HEADINGS: Record<AuthStep, [string, string]> = {
  email: ['auth.getStarted', 'auth.enterEmailToStart'],
  login: ['auth.welcomeBack', 'auth.signInToYourAccount'],
  register: ['auth.createAccount', 'auth.createYourNewAccount'],
  social: ['auth.welcomeBack', 'auth.signInWithYourProvider'],
};

interface MultistepAuthFlowProps {
  operations: AuthOperations;
  onSuccess: () => void;
  /** Forms take the full width on small screens and at most 360 px (registration 350 px) elsewhere. */
  fullWidth?: boolean;
}

/** The browser sign-in flow: e-mail first, then password, registration or a social provider. */
export function MultistepAuthFlow({ operations, onSuccess, fullWidth = false }: MultistepAuthFlowProps) {
  const { t } = useTranslation();
  const flow = useAuthFlow(operations, onSuccess);
  const [heading, subtitle] = HEADINGS[flow.step];
  const maxWidth = fullWidth ? undefined : flow.step === 'register' ? 350 : 360;

  return (
    <Stack gap="md" w="100%" maw={maxWidth} mx="auto" data-auth-step={flow.step}>
      <div>
        <Title order={2}>{t(heading)}</Title>
        <Text c="dimmed" size="sm">
          {t(subtitle)}
        </Text>
      </div>
      <FlowError error={flow.error} />
      {flow.step === 'email' && <EmailStep flow={flow} />}
      {flow.step === 'login' && <LoginStep flow={flow} />}
      {flow.step === 'register' && <RegisterStep flow={flow} />}
      {flow.step === 'social' && <SocialStep flow={flow} />}
    </Stack>
  );
}
