import type { HTMLAttributes, KeyboardEvent, Ref } from 'react';
import { ShareIcon } from '../ui/icons';
import classes from './SongRow.module.css';

export interface SongRowProps extends Omit<HTMLAttributes<HTMLDivElement>, 'title'> {
  /** The song's document id (or an external song's id), found by next/previous song. */
  songId: string;
  title: string;
  author: string;
  /** An external song marked as checked gets a thumbs-up after its title. */
  checked?: boolean;
  /** The song belongs to somebody else: a sharing symbol shows in the top right corner. */
  shared?: boolean;
  /** CSS background of the 3-pixel stripe at the left edge. */
  stripe?: string;
  /** The row of the selected song. */
  active?: boolean;
  /** Drawn while being dragged. */
  dragging?: boolean;
  onOpen: () => void;
  ref?: Ref<HTMLDivElement>;
}

/** One song in a sidebar list: title, author, the playlist stripe and the sharing symbol. */
export function SongRow({
  songId,
  title,
  author,
  checked = false,
  shared = false,
  stripe = 'transparent',
  active = false,
  dragging = false,
  onOpen,
  className,
  ...rest
}: SongRowProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Enter') onOpen();
  };
  return (
    <div
      role="button"
      tabIndex={0}
      {...rest}
      className={`${classes.row} ${className ?? ''}`}
      data-song-id={songId}
      data-active={active || undefined}
      data-dragging={dragging || undefined}
      onClick={onOpen}
      onKeyDown={onKeyDown}
    >
      <span className={classes.stripe} style={{ background: stripe }} />
      <span className={classes.text}>
        <span className={classes.title}>
          {title}
          {checked && ' 👍'}
        </span>
        <span className={classes.author}>{author}</span>
      </span>
      {shared && (
        <span className={classes.shared} aria-hidden="true">
          <ShareIcon size={12} />
        </span>
      )}
    </div>
  );
}
