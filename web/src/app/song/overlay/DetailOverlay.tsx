import { Tooltip } from '@mantine/core';
import type { PointerEvent, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useAppStore } from '../../../data/stores/appStore';
import { useSongSettingStore } from '../../../data/stores/songSettingStore';
import { isHostPresent } from '../../../platform/hostBridge';
import { useAppColorScheme } from '../../theme/useAppColorScheme';
import { IconButton } from '../../ui/Button';
import { ColumnsIcon, FontSizeIcon, FullscreenIcon, MoonIcon, MusicNoteIcon, PrintIcon } from '../../ui/icons';
import { nextFontSize } from '../viewer/fontSize';
import { openSongPdf } from './openSongPdf';
import classes from './DetailOverlay.module.css';

export interface DetailOverlayProps {
  /** The view key of the shown song: its two-column choice and, with `pdf`, its PDF. */
  viewKey: string;
  /** Offer the song's PDF (the song page, with a song). */
  pdf: boolean;
  /** The session page's overlay: adds the colour-scheme button. */
  isSession: boolean;
  visible: boolean;
  /** The session page's transposition menu, shown in the column. */
  transposeMenu?: ReactNode;
  /** Every press of a button counts as an interaction with the overlay. */
  onInteraction: () => void;
  onPointerEnter: (event: PointerEvent) => void;
  onPointerLeave: (event: PointerEvent) => void;
}

function OverlayButton({ label, onPress, children }: { label: string; onPress: () => void; children: ReactNode }) {
  return (
    <Tooltip label={label} position="left" withArrow>
      <IconButton aria-label={label} size="xl" variant="default" className={classes.button} onClick={onPress}>
        {children}
      </IconButton>
    </Tooltip>
  );
}

/** Runs the web view's print command. */
function printSheet(): void {
  window.print();
}

/**
 * The column of viewer buttons at the right edge of the song and session pages: font size,
 * chords on or off, one or two columns, colour scheme (sessions), PDF, print (browsers only),
 * the session's transposition, and full screen.
 */
export function DetailOverlay({
  viewKey,
  pdf,
  isSession,
  visible,
  transposeMenu,
  onInteraction,
  onPointerEnter,
  onPointerLeave,
}: DetailOverlayProps) {
  const { t } = useTranslation();
  const sidebarOpen = useAppStore((state) => state.sidebarOpen);
  const hideChords = useAppStore((state) => state.detailHideChords);
  const { toggleColorScheme } = useAppColorScheme();

  const press = (action: () => void) => () => {
    action();
    onInteraction();
  };
  const store = () => useAppStore.getState();

  return (
    <div className={`detail-overlay ${classes.overlay}`} style={{ left: sidebarOpen ? 260 : 0 }} data-visible={visible || undefined}>
      <div className={classes.column} onPointerEnter={onPointerEnter} onPointerLeave={onPointerLeave}>
        <OverlayButton label={t('song.fontSize')} onPress={press(() => store().setDetailFontSize(nextFontSize(store().detailFontSize)))}>
          <FontSizeIcon size={24} />
        </OverlayButton>
        <OverlayButton
          label={hideChords ? t('song.showChords') : t('song.hideChords')}
          onPress={press(() => store().setDetailHideChords(!store().detailHideChords))}
        >
          <MusicNoteIcon size={22} />
        </OverlayButton>
        <OverlayButton label={t('song.toggleLayout')} onPress={press(() => useSongSettingStore.getState().toggleTwoColumns(viewKey))}>
          <ColumnsIcon size={22} />
        </OverlayButton>
        {isSession && (
          <OverlayButton label={t('appearance.toggleColorScheme')} onPress={press(toggleColorScheme)}>
            <MoonIcon size={22} />
          </OverlayButton>
        )}
        {pdf && (
          <OverlayButton label={t('export.pdf')} onPress={press(() => void openSongPdf(viewKey))}>
            <span className={classes.pdf}>PDF</span>
          </OverlayButton>
        )}
        {!isHostPresent() && (
          <OverlayButton label={t('export.print')} onPress={press(printSheet)}>
            <PrintIcon size={22} />
          </OverlayButton>
        )}
        {transposeMenu}
        <OverlayButton label={t('fullscreen.toggle')} onPress={press(() => store().toggleHeaderHidden(store().sidebarOpen))}>
          <FullscreenIcon size={22} />
        </OverlayButton>
      </div>
    </div>
  );
}
