import { Stack, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Button } from '../../app/ui/Button';
import { config } from '../../config';
import { openExternal } from '../../platform/externalLinks';

/** Address of the web application's page where a browser user approves the desktop program. */
export const DESKTOP_AUTHORIZATION_ADDRESS = `${config.webAppAddress}/desktop-authorization`;

/**
 * Inside the desktop program a user never types a password: this panel opens the web
 * application's desktop-authorization page in the system browser instead.
 */
export function DesktopLoginPanel({ onSuccess }: { onSuccess: () => void }) {
  const { t } = useTranslation();
  const openBrowser = () => {
    try {
      openExternal(DESKTOP_AUTHORIZATION_ADDRESS).catch((error) => console.error('Failed to open browser for login:', error));
      onSuccess();
    } catch (error) {
      console.error('Failed to open browser for login:', error);
    }
  };
  return (
    <Stack gap="md">
      <Text>{t('auth.desktopLoginDescription')}</Text>
      <Button fullWidth onClick={openBrowser}>
        {t('auth.openBrowserToLogin')}
      </Button>
      <Text size="xs" c="dimmed">
        {t('auth.desktopLoginHelp')}
      </Text>
    </Stack>
  );
}
