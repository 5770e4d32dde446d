import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useUpdateSong } from '../../data/songs/songMutations';
import { useAppStore, type SelectedSong } from '../../data/stores/appStore';
import { show } from '../notices/noticeStore';
import { registerEditorSave } from '../routes/navigation';
import { fieldsOfSong, savedChanges, type SongEditFields } from './songEditFields';

const EMPTY_FIELDS: SongEditFields = { title: '', author: '', content: '' };

export interface SongEditor {
  opened: boolean;
  /** The song being edited: the selected song when the fields were loaded. */
  song: SelectedSong | null;
  fields: SongEditFields;
  dirty: boolean;
  saving: boolean;
  setField: (field: keyof SongEditFields, value: string) => void;
  /** Saves the edits of a library song; gives whether they were saved. */
  save: () => Promise<boolean>;
  /** The close button: closes at once when nothing changed, else asks what to do with the edits. */
  requestClose: () => void;
}

/**
 * The editor's state while its dialog is open: fields loaded once per opening from the selected
 * song, a dirty flag mirrored into `hasUnsavedChanges`, saving with trimmed fields, and the
 * unsaved-changes question when a dirty editor is closed or the page is about to change.
 */
export function useSongEditor(): SongEditor {
  const { t } = useTranslation();
  const opened = useAppStore((state) => state.songEditModalOpen);
  const selectedSong = useAppStore((state) => state.selectedSong);
  const [song, setSong] = useState<SelectedSong | null>(null);
  const [fields, setFields] = useState<SongEditFields>(EMPTY_FIELDS);
  const [dirty, setDirty] = useState(false);
  const loaded = useRef(false);
  const updateSong = useUpdateSong();

  useEffect(() => {
    if (!opened) {
      // A closed editor holds no edits, however it was closed.
      loaded.current = false;
      setDirty(false);
      return;
    }
    if (loaded.current || !selectedSong) return;
    loaded.current = true;
    setSong(selectedSong);
    setFields(fieldsOfSong(selectedSong));
    setDirty(false);
  }, [opened, selectedSong]);

  useEffect(() => {
    useAppStore.getState().setHasUnsavedChanges(dirty);
  }, [dirty]);

  useEffect(() => {
    if (!dirty) return;
    const confirmLeaving = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', confirmLeaving);
    return () => window.removeEventListener('beforeunload', confirmLeaving);
  }, [dirty]);

  const setField = useCallback((field: keyof SongEditFields, value: string) => {
    setFields((current) => ({ ...current, [field]: value }));
    setDirty(true);
  }, []);

  const close = useCallback(() => useAppStore.getState().setSongEditModalOpen(false), []);

  const save = useCallback(async () => {
    if (!song || !('songId' in song) || !dirty) return false;
    try {
      await updateSong.mutateAsync({ id: song.id, changes: savedChanges(fields) });
    } catch (error) {
      console.error('Failed to save song:', error);
      show({ title: t('errors.saveFailed'), color: 'red' });
      return false;
    }
    setDirty(false);
    show({ title: t('song.songSavedSuccessfully'), color: 'green' });
    close();
    return true;
  }, [close, dirty, fields, song, t, updateSong]);

  const saveRef = useRef(save);
  saveRef.current = save;
  useEffect(() => {
    if (!opened) return;
    return registerEditorSave(() => saveRef.current());
  }, [opened]);

  const discard = useCallback(() => {
    if (song) setFields(fieldsOfSong(song));
    setDirty(false);
    close();
  }, [close, song]);

  const requestClose = useCallback(() => {
    if (!dirty) {
      close();
      return;
    }
    const store = useAppStore.getState();
    store.setUnsavedChangesModalHandlers({
      onSave: async () => {
        await save();
      },
      onDiscard: discard,
      onCancel: () => {},
    });
    store.setUnsavedChangesModalOpen(true);
  }, [close, dirty, discard, save]);

  return {
    opened,
    song: song ?? selectedSong,
    fields,
    dirty,
    saving: updateSong.isPending,
    setField,
    save,
    requestClose,
  };
}
