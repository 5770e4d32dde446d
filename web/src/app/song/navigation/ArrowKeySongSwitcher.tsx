import { useEffect } from 'react';
import { useLocation } from 'react-router';
import { useAppStore } from '../../../data/stores/appStore';
import { isTextEntryTarget } from '../keys/keyTargets';
import { useSongSwitcher } from './useSongSwitcher';

/**
 * On song pages, while the up and down keys switch songs, ArrowDown opens the next song of the
 * sidebar's list and ArrowUp the previous one.
 */
export function ArrowKeySongSwitcher() {
  const { pathname } = useLocation();
  const switchesSongs = useAppStore((state) => state.arrowKeysUpDown === 'SwitchSongs');
  const { openNeighbour } = useSongSwitcher();
  const active = switchesSongs && pathname.startsWith('/song/');

  useEffect(() => {
    if (!active) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || isTextEntryTarget(event.target)) return;
      if (event.code !== 'ArrowDown' && event.code !== 'ArrowUp') return;
      event.preventDefault();
      openNeighbour(event.code === 'ArrowDown' ? 'next' : 'previous');
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [active, openNeighbour]);

  return null;
}
