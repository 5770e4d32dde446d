import { useEffect } from 'react';
import { useAppStore } from '../../../data/stores/appStore';
import { isTextEntryTarget } from '../keys/keyTargets';

/** "f", Ctrl+F or Command+F opens the search dialog instead of the browser's own find. */
export function useSearchShortcut(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'f' || event.altKey || event.defaultPrevented || isTextEntryTarget(event.target)) return;
      event.preventDefault();
      useAppStore.getState().setSearchModalOpen(true);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
