import { memo, useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useAppColorScheme } from '../../app/theme/useAppColorScheme';
import { useAppStore } from '../../data/stores/appStore';
import { useSongSettingStore } from '../../data/stores/songSettingStore';
import { parseSheet } from '../parseSheet';
import { SheetBlockView } from './SheetBlockView';
import { lineAdjustments, type SheetTexts } from './sheetLayout';
import { useSheetMeasuring } from './useSheetMeasuring';
import './songSheet.css';

export interface SongSheetViewProps {
  /** The song text (markup). */
  content: string;
  /** Semitones to transpose by; 0 when absent. */
  transpose?: number;
  /** Hide the chords; the app store's choice when absent. */
  hideChords?: boolean;
  /** Text size as a multiple of the surrounding size; the app store's choice when absent. */
  fontSize?: number;
  /** Dark boxes on a dark page; follows the colour scheme when absent. */
  nightMode?: boolean;
  /** The view key, under which the two-column choice is kept; without one, always one column. */
  songId?: string;
}

/**
 * A song text laid out as a sheet: block labels in a narrow column, lyric lines beside them with
 * every chord name above its character, references and comments as small boxes. Chord names
 * that would overlap are pushed apart after layout, and two columns are balanced. Rebuilt only when an input changes; the
 * text is parsed again only when the text or the transposition changes.
 */
export const SongSheetView = memo(function SongSheetView({
  content,
  transpose = 0,
  hideChords,
  fontSize,
  nightMode,
  songId,
}: SongSheetViewProps) {
  const { t } = useTranslation();
  const storedHideChords = useAppStore((state) => state.detailHideChords);
  const storedFontSize = useAppStore((state) => state.detailFontSize);
  const twoColumns = useSongSettingStore((state) => songId !== undefined && state.twoColumns[songId] === true);
  const { colorScheme } = useAppColorScheme();
  const chordsHidden = hideChords ?? storedHideChords;
  const size = fontSize ?? storedFontSize;
  const night = nightMode ?? colorScheme === 'dark';

  const sheet = useMemo(() => parseSheet(content, transpose), [content, transpose]);
  const adjustments = useMemo(() => lineAdjustments(sheet), [sheet]);
  const texts: SheetTexts = useMemo(
    () => ({ chorusAbbreviation: t('song.chorusAbbreviation'), chorus: t('song.chorus') }),
    [t],
  );
  const rootRef = useRef<HTMLDivElement>(null);
  const columnBreak = useSheetMeasuring(rootRef, { sheet, hideChords: chordsHidden, fontSize: size, twoColumns });

  const className = [
    'song-content',
    chordsHidden && 'hide-chords',
    twoColumns && 'two-column',
    night && 'night-mode',
    !sheet.containsHeader && 'without-headers',
  ]
    .filter(Boolean)
    .join(' ');

  return (
    <div ref={rootRef} className={className} style={{ fontSize: `${size}em` }}>
      {sheet.blocks.map((block, blockIndex) => (
        <SheetBlockView
          key={blockIndex}
          block={block}
          blockIndex={blockIndex}
          texts={texts}
          adjustments={chordsHidden ? null : adjustments}
          startsColumn={blockIndex === columnBreak}
        />
      ))}
    </div>
  );
});
