import { useCallback, useEffect, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useShallow } from 'zustand/react/shallow';
import { useAppStore } from '../../data/stores/appStore';
import { useCurrentUser } from '../providers/useCurrentUser';
import { DialogHost } from './DialogHost';
import { INSET_BOTTOM, INSET_TOP, SIDEBAR_WIDTH, VISIBLE_HEIGHT } from './layout';
import { useFrameGeometry } from './useFrameGeometry';
import { useScreenClasses } from './screenClasses';
import { SidebarTab } from './SidebarTab';
import { FrameWorkers, HeaderToolbar, SidebarContent } from './slots';
import { useEdgeSwipe } from './useEdgeSwipe';
import { useSongsLoadingFlag } from './useSongsLoadingFlag';
import { useVisibleHeight } from './useVisibleHeight';
import { UserMenu } from './UserMenu';
import classes from './AppFrame.module.css';

/**
 * The frame of every signed-in page: the sidebar with its tab, the header with the song
 * toolbar and the user menu, the scrolling content area and the dialog host.
 */
export function AppFrame({ children }: { children: ReactNode }) {
  const { t } = useTranslation();
  const screen = useScreenClasses();
  const { user, isLoading: userLoading, sessionActive } = useCurrentUser();
  const geometry = useFrameGeometry();
  const { sidebarOpen, setSidebarOpen, setHeaderHidden } = useAppStore(
    useShallow((store) => ({
      sidebarOpen: store.sidebarOpen,
      setSidebarOpen: store.setSidebarOpen,
      setHeaderHidden: store.setHeaderHidden,
    })),
  );

  useVisibleHeight();
  useSongsLoadingFlag(user?.uid);
  useEffect(() => {
    document.title = t('appTitle');
  }, [t]);

  const openBySwipe = useCallback(() => {
    setSidebarOpen(true);
    setHeaderHidden(false);
  }, [setSidebarOpen, setHeaderHidden]);
  const dragProgress = useEdgeSwipe({ enabled: screen.isTouch && !sidebarOpen, onOpen: openBySwipe });
  const sidebarLeft = dragProgress === null ? geometry.sidebarLeft : -SIDEBAR_WIDTH * (1 - dragProgress);

  return (
    <div className={classes.frame} data-app-frame>
      <FrameWorkers />
      <aside
        className={classes.sidebar}
        data-sidebar
        data-dragging={dragProgress !== null || undefined}
        style={{ left: sidebarLeft, width: SIDEBAR_WIDTH, top: `calc(${INSET_TOP} + 50px)`, height: `calc(${VISIBLE_HEIGHT} - ${INSET_TOP} - 50px)` }}
      >
        <SidebarContent />
      </aside>
      <SidebarTab left={geometry.sidebarTabLeft} />
      <header
        className={classes.header}
        data-header
        style={{ left: geometry.headerLeft, top: INSET_TOP, height: geometry.headerHeight }}
      >
        <div className={classes.toolbar}>
          <HeaderToolbar />
        </div>
        <div className={classes.userMenu}>
          <UserMenu user={user} loading={userLoading} sessionActive={sessionActive} />
        </div>
      </header>
      <main
        className={classes.content}
        data-content-container
        style={{
          left: geometry.contentLeft,
          top: `calc(${INSET_TOP} + ${geometry.headerHeight}px)`,
          height: `calc(${VISIBLE_HEIGHT} - ${INSET_TOP} - ${geometry.headerHeight}px - ${INSET_BOTTOM} - ${geometry.bottomBarHeight}px)`,
          paddingLeft: geometry.contentPaddingX,
          paddingRight: geometry.contentPaddingX,
        }}
      >
        {children}
      </main>
      <DialogHost />
    </div>
  );
}
