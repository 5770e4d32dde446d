import { Anchor, Stack, Text, Title } from '@mantine/core';
import { useTranslation } from 'react-i18next';

/** The page at "/": a welcome and the contact address. */
export function HomePage() {
  const { t } = useTranslation();
  const address = t('home.contactEmail');
  return (
    <Stack align="center" gap="md" pt="xl" ta="center" data-home-page>
      <Title order={1} fz="2.5rem">
        {t('home.welcomeTitle')}
      </Title>
      <Text>
        {t('home.contactInfo')} <Anchor href={`mailto:${address}`}>{address}</Anchor>
      </Text>
    </Stack>
  );
}
