import { frameGeometry, type FrameState } from './layout';

const base: FrameState = {
  sidebarOpen: true,
  headerHidden: false,
  headerMenuOpen: false,
  headerOverflowDetected: false,
  songSelected: false,
  bottomBarOpen: false,
  isSmallScreen: false,
};

describe('frameGeometry', () => {
  it.each([
    ['sidebar open', {}, { headerLeft: 260, contentLeft: 260, sidebarLeft: 0, sidebarTabLeft: 260, headerHeight: 50 }],
    ['sidebar closed', { sidebarOpen: false }, { headerLeft: 0, contentLeft: 0, sidebarLeft: -260, sidebarTabLeft: 0 }],
    ['header hidden', { sidebarOpen: false, headerHidden: true }, { headerHeight: 0, sidebarTabLeft: -50, contentLeft: 0 }],
    [
      'small screen, open overflow menu of a song',
      { isSmallScreen: true, headerMenuOpen: true, songSelected: true, headerOverflowDetected: true },
      { headerHeight: 100, contentPaddingX: 10 },
    ],
    ['overflow menu without a song', { isSmallScreen: true, headerMenuOpen: true, headerOverflowDetected: true }, { headerHeight: 50 }],
    ['overflow menu on a large screen', { headerMenuOpen: true, songSelected: true, headerOverflowDetected: true }, { headerHeight: 50, contentPaddingX: 20 }],
    ['bottom bar open', { bottomBarOpen: true }, { bottomBarHeight: 200 }],
  ])('%s', (_name, change, expected) => {
    expect(frameGeometry({ ...base, ...change })).toMatchObject(expected);
  });
});
