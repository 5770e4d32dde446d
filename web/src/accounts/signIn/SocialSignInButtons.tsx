import { Stack } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Button } from '../../app/ui/Button';
import { APPLE_PROVIDER_ID, GOOGLE_PROVIDER_ID } from './authMessages';
import type { SocialProvider } from './useAuthFlow';

interface SocialSignInButtonsProps {
  /** The account's providers; without a list both buttons show. */
  providers: string[] | null;
  /** The operation running now, if any; all buttons are disabled meanwhile. */
  pending: string | null;
  onSignIn: (provider: SocialProvider) => void;
}

const BUTTONS: Array<{ provider: SocialProvider; providerId: string; labelKey: string }> = [
  { provider: 'google', providerId: GOOGLE_PROVIDER_ID, labelKey: 'auth.continueWithGoogle' },
  { provider: 'apple', providerId: APPLE_PROVIDER_ID, labelKey: 'auth.continueWithApple' },
];

/** "Continue with Google" and "Continue with Apple", restricted to the account's providers. */
export function SocialSignInButtons({ providers, pending, onSignIn }: SocialSignInButtonsProps) {
  const { t } = useTranslation();
  const shown = BUTTONS.filter((button) => !providers || providers.includes(button.providerId));
  if (shown.length === 0) return null;
  return (
    <Stack gap="xs">
      {shown.map((button) => (
        <Button
          key={button.provider}
          variant="default"
          fullWidth
          disabled={pending !== null && pending !== button.provider}
          loading={pending === button.provider}
          onClick={() => onSignIn(button.provider)}
        >
          {t(button.labelKey)}
        </Button>
      ))}
    </Stack>
  );
}
