import { Image, Stack, Text, Title } from '@mantine/core';
import { useEffect, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation } from 'react-router';
import { SignInDialog } from '../../accounts/signIn/SignInDialog';
import { useAppStore } from '../../data/stores/appStore';
import { useCurrentUser } from '../providers/useCurrentUser';

/** True for the pages a visitor may open without signing in. */
export function isPublicLocation(pathname: string, hash: string): boolean {
  return pathname.startsWith('/session/') || pathname.startsWith('/export/') || hash.startsWith('#/export/');
}

/**
 * Shows the routes only to a signed-in user, except on the public session and export pages.
 * Anyone else sees a welcome block and the sign-in dialog, which cannot be dismissed and goes
 * away by itself once a user is signed in.
 */
export function SignInGate({ children }: { children: ReactNode }) {
  const { t } = useTranslation();
  const { pathname, hash } = useLocation();
  const { user, isLoading } = useCurrentUser();
  const setAuthLoading = useAppStore((state) => state.setAuthLoading);

  useEffect(() => {
    setAuthLoading(isLoading);
  }, [isLoading, setAuthLoading]);

  if (isLoading) return null;
  if (!user && !isPublicLocation(pathname, hash)) {
    return (
      <>
        <Stack align="center" justify="center" gap="xs" mih="60vh" ta="center" p="md" data-welcome-block>
          <Image src="/loading.png" alt="" w={64} h={64} opacity={0.6} />
          <Title order={1} size="h2">
            {t('welcome')}
          </Title>
          <Text c="dimmed">{t('user.authRequiredMessage')}</Text>
        </Stack>
        <SignInDialog />
      </>
    );
  }
  return <>{children}</>;
}
