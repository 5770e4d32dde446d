import { Group, Stack, Text, Textarea, TextInput, Title } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Button } from '../ui/Button';
import { Dialog } from '../ui/Dialog';
import { useSongEditor } from './useSongEditor';

const TOP_OFFSET = 'calc(var(--safe-area-inset-top, 0px) + 12px)';

/**
 * The song editor: title, author and song text of a song of the user's library. Escape and
 * clicks outside close it only while nothing has changed; the close button asks about edits.
 */
export function SongEditorDialog() {
  const { t } = useTranslation();
  const editor = useSongEditor();
  const { song, fields, dirty, setField } = editor;
  const editable = song !== null && 'songId' in song;
  // The fields exist only while the dialog is open: the growing text area measures itself on
  // every render, which would slow every song change down while the editor is closed.
  const showFields = editor.opened && editable;

  const title = (
    <Group justify="space-between" wrap="nowrap" gap="md">
      <Title order={2} size="h4">
        {t('song.editSong')}
      </Title>
      {showFields && (
        <Button size="sm" disabled={!dirty} loading={editor.saving} onClick={() => void editor.save()}>
          {t('save')}
        </Button>
      )}
    </Group>
  );

  return (
    <Dialog
      id="song-editor-dialog"
      title={title}
      opened={editor.opened}
      onClose={editor.requestClose}
      size="xl"
      closeOnEscape={!dirty}
      closeOnClickOutside={!dirty}
      styles={{ root: { marginTop: TOP_OFFSET }, title: { flex: 1 } }}
    >
      {!song && (
        <Text ta="center" c="dimmed">
          {t('errors.songNotFound')}
        </Text>
      )}
      {song && !editable && (
        <Text ta="center" c="dimmed">
          {t('song.cannotEditExternalSong')}
        </Text>
      )}
      {showFields && (
        <Stack gap="sm">
          <TextInput
            label={t('title')}
            placeholder={t('song.enterTitle')}
            withAsterisk
            autoComplete="off"
            value={fields.title}
            onChange={(event) => setField('title', event.currentTarget.value)}
          />
          <TextInput
            label={t('author')}
            placeholder={t('song.enterAuthor')}
            withAsterisk
            autoComplete="off"
            value={fields.author}
            onChange={(event) => setField('author', event.currentTarget.value)}
          />
          <Textarea
            label={t('content')}
            placeholder={t('song.enterContent')}
            autosize
            minRows={10}
            spellCheck={false}
            value={fields.content}
            onChange={(event) => setField('content', event.currentTarget.value)}
            styles={{ input: { fontFamily: 'Inconsolata, Courier, monospace' } }}
          />
        </Stack>
      )}
    </Dialog>
  );
}
