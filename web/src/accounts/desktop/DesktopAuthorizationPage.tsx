import { Stack, Text, Title } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useCurrentUser } from '../../app/providers/useCurrentUser';
import { Button } from '../../app/ui/Button';
import { requestDesktopToken } from './desktopToken';
import { loginLink } from './loginLink';

/**
 * The browser end of the desktop sign-in: a signed-in browser user approves the desktop program,
 * which receives a one-time sign-in token through a `zorvane://login/` link.
 */
export function DesktopAuthorizationPage() {
  const { t } = useTranslation();
  const { user, isLoading } = useCurrentUser();
  const [isRequesting, setIsRequesting] = useState(false);
  const [openFailed, setOpenFailed] = useState(false);
  const [isDone, setIsDone] = useState(false);
  const email = user?.email;

  const approve = async () => {
    if (!email) {
      console.error('No user email available');
      return;
    }
    setIsRequesting(true);
    try {
      const token = await requestDesktopToken(email);
      if (!token) {
        console.error('No token received from function');
        return;
      }
      try {
        window.location.href = loginLink(token);
        setIsDone(true);
      } catch (error) {
        console.error('Error opening login URL:', error);
        setOpenFailed(true);
      }
    } catch (error) {
      console.error('Error creating custom token:', error);
    } finally {
      setIsRequesting(false);
    }
  };

  if (isLoading) return <Text>{t('loading')}</Text>;
  if (!email) return <Text>{t('auth.noUserEmailAvailable')}</Text>;
  return (
    <Stack maw={560} mx="auto" mt="xl" align="stretch" ta="center" data-desktop-authorization>
      <Title order={2}>{email}</Title>
      {isDone ? (
        <Text size="xl">{t('auth.desktopLoginSuccess')}</Text>
      ) : openFailed ? (
        <Text>{t('auth.unableToOpenLoginPage')}</Text>
      ) : (
        <Button size="xl" fullWidth loading={isRequesting} onClick={() => void approve()}>
          {t('auth.approveAccessToAccount')}
        </Button>
      )}
    </Stack>
  );
}
