/** Fixed measures of the application frame, in CSS pixels. */
export const SIDEBAR_WIDTH = 260;
export const HEADER_HEIGHT = 50;
/** Header height on a small screen while the song toolbar's overflow menu is open. */
export const HEADER_EXPANDED_HEIGHT = 100;
export const BOTTOM_BAR_HEIGHT = 200;
export const SIDEBAR_TAB_SIZE = 50;

export const INSET_TOP = 'var(--safe-area-inset-top, 0px)';
export const INSET_BOTTOM = 'var(--safe-area-inset-bottom, 0px)';
/** The full visible height. */
export const VISIBLE_HEIGHT = 'calc(var(--vh, 1dvh) * 100)';

/** Inputs of the frame's geometry. */
export interface FrameState {
  sidebarOpen: boolean;
  headerHidden: boolean;
  headerMenuOpen: boolean;
  headerOverflowDetected: boolean;
  songSelected: boolean;
  bottomBarOpen: boolean;
  isSmallScreen: boolean;
}

/** Where the frame's pieces stand for a given state. */
export interface FrameGeometry {
  headerHeight: number;
  headerLeft: number;
  contentLeft: number;
  sidebarLeft: number;
  sidebarTabLeft: number;
  bottomBarHeight: number;
  contentPaddingX: number;
}

export function frameGeometry(state: FrameState): FrameGeometry {
  const headerExpanded = state.isSmallScreen && state.headerMenuOpen && state.songSelected && state.headerOverflowDetected;
  const openOffset = state.sidebarOpen ? SIDEBAR_WIDTH : 0;
  return {
    headerHeight: state.headerHidden ? 0 : headerExpanded ? HEADER_EXPANDED_HEIGHT : HEADER_HEIGHT,
    headerLeft: openOffset,
    contentLeft: openOffset,
    sidebarLeft: state.sidebarOpen ? 0 : -SIDEBAR_WIDTH,
    sidebarTabLeft: state.headerHidden ? -SIDEBAR_TAB_SIZE : openOffset,
    bottomBarHeight: state.bottomBarOpen ? BOTTOM_BAR_HEIGHT : 0,
    contentPaddingX: state.isSmallScreen ? 10 : 20,
  };
}
