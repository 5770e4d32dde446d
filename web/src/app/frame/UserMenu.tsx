import { Badge, Button as MantineButton, Loader, Menu, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { useShallow } from 'zustand/react/shallow';
import { useAppStore } from '../../data/stores/appStore';
import { IconButton } from '../ui/Button';
import { UserIcon } from '../ui/icons';

export interface UserMenuProps {
  /** The signed-in user's display name and e-mail address, when known. */
  user: { displayName?: string | null; email?: string | null } | null | undefined;
  loading: boolean;
  /** True while the user has a live session. */
  sessionActive: boolean;
}

/** The user button at the right end of the header and its menu of dialogs. */
export function UserMenu({ user, loading, sessionActive }: UserMenuProps) {
  const { t } = useTranslation();
  const store = useAppStore(
    useShallow((state) => ({
      setSettingsModalOpen: state.setSettingsModalOpen,
      setUserModalOpen: state.setUserModalOpen,
      setPlaylistModalOpen: state.setPlaylistModalOpen,
      setSessionSharingModalOpen: state.setSessionSharingModalOpen,
      setExportDatabaseModalOpen: state.setExportDatabaseModalOpen,
    })),
  );

  if (loading) {
    return (
      <MantineButton variant="subtle" size="sm" leftSection={<Loader size={14} />}>
        {t('user.loading')}
      </MantineButton>
    );
  }
  if (!user) return null;

  const entries = [
    { label: t('settings'), open: store.setSettingsModalOpen },
    { label: t('user.title'), open: store.setUserModalOpen },
    { label: t('playlist.playlistManagement'), open: store.setPlaylistModalOpen },
    {
      label: t('session.title'),
      open: store.setSessionSharingModalOpen,
      badge: sessionActive ? (
        <Badge size="xs" color="green">
          Active
        </Badge>
      ) : null,
    },
    { label: t('export.database.title'), open: store.setExportDatabaseModalOpen },
  ];

  return (
    <Menu width={260} position="bottom-end" shadow="md">
      <Menu.Target>
        <IconButton aria-label={t('user.title')} size="lg" variant="light" data-user-menu>
          <UserIcon size={22} />
        </IconButton>
      </Menu.Target>
      <Menu.Dropdown>
        <Menu.Label>
          <Text size="sm" fw={600} truncate>
            {user.displayName || user.email || 'Anonymous User'}
          </Text>
        </Menu.Label>
        <Menu.Divider />
        {entries.map((entry) => (
          <Menu.Item key={entry.label} rightSection={entry.badge} onClick={() => entry.open(true)}>
            {entry.label}
          </Menu.Item>
        ))}
      </Menu.Dropdown>
    </Menu>
  );
}
