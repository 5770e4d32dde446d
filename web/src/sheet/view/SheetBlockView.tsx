import { memo } from 'react';
import type { ContentBlock, SheetBlock, SheetLine } from '../types';
import { isContentBlock } from '../types';
import {
  blockLabel,
  chordDataIndex,
  displayChordName,
  hasBlankLyrics,
  hasChords,
  lineKey,
  lineSegments,
  referenceText,
  type LineAdjustments,
  type SheetTexts,
} from './sheetLayout';

interface LineViewProps {
  line: SheetLine;
  blockIndex: number;
  lineIndex: number;
  adjustments: LineAdjustments | null;
}

function lineClassName(line: SheetLine): string {
  if (!hasChords(line)) return 'line';
  return hasBlankLyrics(line) ? 'line line-with-chords line-only-chords' : 'line line-with-chords';
}

/** One lyric line with its chords, each chord a zero-width anchor before its character. */
function LineView({ line, blockIndex, lineIndex, adjustments }: LineViewProps) {
  return (
    <div className={lineClassName(line)} style={adjustments?.get(lineKey(blockIndex, lineIndex))}>
      {lineSegments(line).map((segment, index) => {
        if (segment.kind === 'lyrics') return segment.text;
        const dataIndex = chordDataIndex(blockIndex, lineIndex, segment.chordIndex);
        return (
          <span
            key={index}
            className="chord"
            data-offset={segment.placement.offset}
            data-position={segment.placement.position}
            data-index={dataIndex}
          >
            {/* Its left margin belongs to the measuring pass. */}
            <span className="chord-name">
              {displayChordName(segment.placement.chord)}
            </span>
          </span>
        );
      })}
    </div>
  );
}

interface BlockViewProps {
  block: SheetBlock;
  blockIndex: number;
  texts: SheetTexts;
  /** Null while chords are hidden: no extra spacing then. */
  adjustments: LineAdjustments | null;
  /** The block begins the second column. */
  startsColumn: boolean;
}

function blockClassName(type: string, startsColumn: boolean): string {
  return startsColumn ? `block block-${type} column-break` : `block block-${type}`;
}

function ContentBlockView({ block, blockIndex, texts, adjustments, startsColumn }: BlockViewProps & { block: ContentBlock }) {
  const headerClass = hasChords(block.content[0]) ? 'block-header block-header-with-chords' : 'block-header';
  return (
    <div className={blockClassName(block.type, startsColumn)}>
      <div className={headerClass}>{blockLabel(block, texts)}</div>
      <div className="block-content">
        {block.content.map((line, lineIndex) => (
          <LineView
            key={lineIndex}
            line={line}
            blockIndex={blockIndex}
            lineIndex={lineIndex}
            adjustments={adjustments}
          />
        ))}
      </div>
    </div>
  );
}

/** One block of the sheet: a labelled block of lines, a reference box or a comment box. */
export const SheetBlockView = memo(function SheetBlockView(props: BlockViewProps) {
  const { block, texts, startsColumn } = props;
  if (isContentBlock(block)) return <ContentBlockView {...props} block={block} />;
  if (block.type === 'reference') {
    return (
      <div className={blockClassName('reference', startsColumn)}>
        <div className={`sheet-box block-reference-${block.reference}`}>{referenceText(block, texts)}</div>
      </div>
    );
  }
  const marginClass = block.marginBottom ? '' : ' block-comment-no-margin-bottom';
  return (
    <div className={blockClassName('comment', startsColumn)}>
      <div className={`sheet-box comment-box${marginClass}`}>{block.value}</div>
    </div>
  );
});
