import { useShallow } from 'zustand/react/shallow';
import { useAppStore } from '../../data/stores/appStore';
import { frameGeometry, type FrameGeometry } from './layout';
import { useScreenClasses } from './screenClasses';

/** The frame's current geometry, following the layout flags of the app store and the screen class. */
export function useFrameGeometry(): FrameGeometry {
  const { isSmallScreen } = useScreenClasses();
  const state = useAppStore(
    useShallow((store) => ({
      sidebarOpen: store.sidebarOpen,
      headerHidden: store.headerHidden,
      headerMenuOpen: store.headerMenuOpen,
      headerOverflowDetected: store.headerOverflowDetected,
      songSelected: store.selectedSong !== null,
      bottomBarOpen: store.bottomBarOpen,
    })),
  );
  return frameGeometry({ ...state, isSmallScreen });
}
