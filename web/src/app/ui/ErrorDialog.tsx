import { Box, Divider, Group, Stack, Text } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from './Button';
import { Dialog } from './Dialog';
import { RefreshIcon, WarningIcon } from './icons';

/** Delay between hiding the dialog some other way and building the view again. */
export const ERROR_DIALOG_RESET_DELAY_MS = 100;

interface ErrorDialogProps {
  error: Error | null;
  errorId: string;
  onRetry: () => void;
  onReload: () => void;
}

/** The error boundary's dialog: what happened, the error id, and retry or reload. */
export function ErrorDialog({ error, errorId, onRetry, onReload }: ErrorDialogProps) {
  const { t } = useTranslation();
  const [opened, setOpened] = useState(true);

  const dismiss = () => {
    setOpened(false);
    window.setTimeout(onRetry, ERROR_DIALOG_RESET_DELAY_MS);
  };

  return (
    <Dialog opened={opened} onClose={dismiss} title={t('errors.somethingWentWrong')} size="md">
      <Stack gap="md">
        <Group gap="sm" wrap="nowrap" align="flex-start">
          <WarningIcon color="var(--mantine-color-red-6)" size={28} />
          <Stack gap={4}>
            <Text>{t('errors.unexpectedErrorOccurred')}</Text>
            <Text size="xs" c="dimmed">
              {t('errors.errorId')}: {errorId}
            </Text>
          </Stack>
        </Group>
        {error && (
          <Box
            component="pre"
            ff="monospace"
            fz="xs"
            bg="var(--mantine-color-default-hover)"
            p="sm"
            m={0}
            style={{ maxHeight: 128, overflow: 'auto', whiteSpace: 'pre-wrap', borderRadius: 4 }}
          >
            {error.name}:{' '}
            <Text component="span" c="red" fw={700} inherit>
              {error.message}
            </Text>
            {error.stack ? `\n${error.stack}` : ''}
          </Box>
        )}
        <Group grow>
          <Button variant="subtle" leftSection={<RefreshIcon />} onClick={onRetry}>
            {t('errors.tryAgain')}
          </Button>
          <Button variant="filled" leftSection={<RefreshIcon />} onClick={onReload}>
            {t('errors.reloadPage')}
          </Button>
        </Group>
        <Divider />
        <Text size="xs" ta="center" c="dimmed">
          {t('errors.contactSupportMessage')}
        </Text>
      </Stack>
    </Dialog>
  );
}
