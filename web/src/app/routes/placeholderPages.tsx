import { Text } from '@mantine/core';
import { useParams } from 'react-router';

/**
 * Stand-ins for pages that are still to be written (settings page, session page). Each shows
 * which page and parameter it stands for.
 */
function Placeholder({ page }: { page: string }) {
  const params = useParams();
  const detail = Object.values(params).filter(Boolean).join(' ');
  return (
    <Text c="dimmed" data-placeholder-page={page}>
      {detail ? `${page}: ${detail}` : page}
    </Text>
  );
}

export const SettingsPage = () => <Placeholder page="settings" />;
export const SessionPage = () => <Placeholder page="session" />;
