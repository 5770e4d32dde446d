import { Group, Stack, Text, Title } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Button } from './Button';
import { WarningIcon } from './icons';
import classes from './FullPageError.module.css';

/** The error boundary's full-page view, for places where a dialog would not fit. */
export function FullPageError({ onRetry, onReload }: { onRetry: () => void; onReload: () => void }) {
  const { t } = useTranslation();
  return (
    <div className={classes.page}>
      <Stack align="center" gap="md" maw={448} ta="center">
        <WarningIcon color="var(--mantine-color-red-6)" size={64} />
        <Title order={1} size="h2">
          {t('errors.somethingWentWrong')}
        </Title>
        <Text>{t('errors.unexpectedErrorOccurred')}</Text>
        <Group>
          <Button variant="outline" onClick={onRetry}>
            {t('errors.tryAgain')}
          </Button>
          <Button onClick={onReload}>{t('errors.reloadPage')}</Button>
        </Group>
      </Stack>
    </div>
  );
}
