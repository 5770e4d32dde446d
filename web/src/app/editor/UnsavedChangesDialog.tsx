import { Group, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { useAppStore, type UnsavedChangesModalHandlers } from '../../data/stores/appStore';
import { Button } from '../ui/Button';
import { Dialog } from '../ui/Dialog';

/**
 * Asks what to do with the editor's unsaved changes: discard or save them. A button runs its
 * choice and closes the question; closing it any other way runs the cancel choice.
 */
export function UnsavedChangesDialog() {
  const { t } = useTranslation();
  const opened = useAppStore((state) => state.unsavedChangesModalOpen);
  const handlers = useAppStore((state) => state.unsavedChangesModalHandlers);

  const finish = (choice: keyof UnsavedChangesModalHandlers) => {
    const store = useAppStore.getState();
    store.setUnsavedChangesModalOpen(false);
    store.setUnsavedChangesModalHandlers(null);
    void handlers?.[choice]();
  };

  return (
    <Dialog
      id="unsaved-changes-dialog"
      title={t('song.unsavedChanges')}
      opened={opened}
      onClose={() => finish('onCancel')}
      size="sm"
      closeOnClickOutside={false}
    >
      <Text c="dimmed" size="sm">
        {t('song.unsavedChangesMessage')}
      </Text>
      <Group justify="flex-end" mt="lg">
        <Button variant="subtle" color="red" onClick={() => finish('onDiscard')}>
          {t('song.discardChanges')}
        </Button>
        <Button onClick={() => finish('onSave')}>{t('save')}</Button>
      </Group>
    </Dialog>
  );
}
