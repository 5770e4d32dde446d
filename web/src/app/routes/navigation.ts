import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import { useAppStore } from '../../data/stores/appStore';
import { scrollToTop } from '../frame/scrollOperations';

/** Delay after a route change before the content scrolls up or the selected song is cleared. */
export const AFTER_NAVIGATION_DELAY_MS = 100;

type EditorSave = () => Promise<boolean | void>;
let editorSave: EditorSave | null = null;

/**
 * Lets the open song editor tell navigation how to save its edits, for the save choice of the
 * unsaved-changes question. Returns the function that withdraws it.
 */
export function registerEditorSave(save: EditorSave): () => void {
  editorSave = save;
  return () => {
    if (editorSave === save) editorSave = null;
  };
}

/**
 * Runs `proceed` at once, or, while the song editor is open with unsaved changes, asks first:
 * save (then proceed), discard (drop the edits and proceed) or cancel (stay).
 */
export function guardUnsavedChanges(proceed: () => void): void {
  const store = useAppStore.getState();
  if (!store.songEditModalOpen || !store.hasUnsavedChanges || store.unsavedChangesModalOpen) {
    proceed();
    return;
  }
  const dropEdits = () => {
    const current = useAppStore.getState();
    current.setHasUnsavedChanges(false);
    current.setSongEditModalOpen(false);
  };
  store.setUnsavedChangesModalHandlers({
    onSave: async () => {
      const saved = editorSave ? await editorSave() : true;
      if (saved === false) return;
      dropEdits();
      proceed();
    },
    onDiscard: () => {
      dropEdits();
      proceed();
    },
    onCancel: () => {},
  });
  store.setUnsavedChangesModalOpen(true);
}

/** The navigation operations every page uses. */
export function useNavigation() {
  const navigate = useNavigate();

  /** Shows the song page of a route id (own song id, composite id of a shared song, or index id). */
  const navigateToSong = useCallback(
    (routeId: string, force = false) =>
      guardUnsavedChanges(() => {
        const target = `/song/${routeId}`;
        const path = window.location.pathname;
        if (path.startsWith('/song/') && !force) {
          if (path === target) return;
          window.history.replaceState(window.history.state, '', target);
          scrollToTop('instant');
          return;
        }
        navigate(target);
        window.setTimeout(() => scrollToTop('instant'), AFTER_NAVIGATION_DELAY_MS);
      }),
    [navigate],
  );

  /** Shows any route; by default the selected song is cleared shortly after. */
  const navigateToPath = useCallback(
    (path: string, clearSelectedSong = true) =>
      guardUnsavedChanges(() => {
        navigate(path);
        if (clearSelectedSong) {
          window.setTimeout(() => useAppStore.getState().setSelectedSong(null), AFTER_NAVIGATION_DELAY_MS);
        }
      }),
    [navigate],
  );

  return { navigateToSong, navigateToPath };
}
