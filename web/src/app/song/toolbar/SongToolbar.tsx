import { Group } from '@mantine/core';
import { useState } from 'react';
import { useSignedInUserId } from '../../../data/lists/hooks';
import type { SongRecord } from '../../../data/model/types';
import { useAppStore } from '../../../data/stores/appStore';
import { SIDEBAR_WIDTH } from '../../frame/layout';
import { useScreenClasses } from '../../frame/screenClasses';
import { IconButton } from '../../ui/Button';
import { DotsIcon } from '../../ui/icons';
import { DeleteSongDialog } from '../delete/DeleteSongDialog';
import { songKind } from '../songKinds';
import { SearchButton } from './SearchButton';
import { ToolbarButtons } from './ToolbarButtons';
import { useSearchShortcut } from './useSearchShortcut';
import { useToolbarOverflow } from './useToolbarOverflow';
import classes from './SongToolbar.module.css';

/** Accessible name of the button that shows the song's buttons in a second row. */
const MENU_LABEL = 'Menu';
/** Window width the toolbar leaves free, beside an open and a closed sidebar. */
const RESERVED_WIDTH_SIDEBAR_OPEN = 320;
const RESERVED_WIDTH_SIDEBAR_CLOSED = 50;

/**
 * The song toolbar in the header: search, then the buttons for the selected song. When the
 * buttons do not fit a small screen, they move to a second header row behind a menu button.
 * The toolbar's width is measured on the row itself, or on a hidden copy while collapsed.
 */
export function SongToolbar() {
  const song = useAppStore((state) => state.selectedSong);
  const sidebarOpen = useAppStore((state) => state.sidebarOpen);
  const menuOpen = useAppStore((state) => state.headerMenuOpen);
  const overflows = useAppStore((state) => state.headerOverflowDetected);
  const userId = useSignedInUserId();
  const { isSmallScreen } = useScreenClasses();
  const [deleteOpen, setDeleteOpen] = useState(false);
  const kind = song ? songKind(song, userId) : null;
  const { measuredRef, measured } = useToolbarOverflow(`${song?.id ?? ''}|${kind ?? ''}`);
  useSearchShortcut();

  const songButtons = song && kind && (
    <ToolbarButtons song={song} kind={kind} onDelete={() => setDeleteOpen(true)} />
  );
  const collapsed = isSmallScreen && overflows && songButtons;
  const reservedWidth = sidebarOpen ? RESERVED_WIDTH_SIDEBAR_OPEN : RESERVED_WIDTH_SIDEBAR_CLOSED;

  return (
    <div className={classes.toolbar} data-measured={measured || undefined} style={{ maxWidth: `calc(100vw - ${reservedWidth}px)` }}>
      <Group ref={collapsed ? undefined : measuredRef} gap={8} wrap="nowrap" className={classes.row} data-song-toolbar>
        <SearchButton />
        {collapsed ? (
          <IconButton
            aria-label={MENU_LABEL}
            size="lg"
            variant="default"
            aria-expanded={menuOpen}
            onClick={() => useAppStore.getState().setHeaderMenuOpen(!menuOpen)}
          >
            <DotsIcon />
          </IconButton>
        ) : (
          songButtons
        )}
      </Group>
      {collapsed && menuOpen && (
        <Group gap={8} wrap="nowrap" className={classes.secondRow} style={{ left: sidebarOpen ? SIDEBAR_WIDTH : 0 }}>
          {songButtons}
        </Group>
      )}
      {collapsed && (
        // While collapsed the buttons are measured on a hidden copy, to learn when they fit again.
        <div ref={measuredRef} className={classes.measuringCopy} aria-hidden inert>
          <Group gap={8} wrap="nowrap">
            <SearchButton />
            {songButtons}
          </Group>
        </div>
      )}
      {song && kind === 'own' && (
        <DeleteSongDialog song={song as SongRecord} opened={deleteOpen} onClose={() => setDeleteOpen(false)} />
      )}
    </div>
  );
}
