import { UnstyledButton } from '@mantine/core';
import { useAppStore } from '../../data/stores/appStore';
import { ArrowLeftIcon, ArrowRightIcon, MenuIcon } from '../ui/icons';
import classes from './AppFrame.module.css';

/** The orange tab at the top edge that opens and closes the sidebar. */
export function SidebarTab({ left }: { left: number }) {
  const sidebarOpen = useAppStore((state) => state.sidebarOpen);
  const toggleSidebar = useAppStore((state) => state.toggleSidebar);
  return (
    <UnstyledButton
      className={classes.sidebarTab}
      style={{ left }}
      aria-label="Toggle sidebar"
      aria-expanded={sidebarOpen}
      onClick={toggleSidebar}
      data-sidebar-tab
    >
      <span className={classes.tabMenuIcon}>
        <MenuIcon size={24} />
      </span>
      <span className={classes.tabArrowIcon}>{sidebarOpen ? <ArrowLeftIcon size={24} /> : <ArrowRightIcon size={24} />}</span>
    </UnstyledButton>
  );
}
