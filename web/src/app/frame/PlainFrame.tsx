import type { ReactNode } from 'react';
import classes from './AppFrame.module.css';

/** The frame of the public session and export pages: a full-height page; the window scrolls. */
export function PlainFrame({ children }: { children: ReactNode }) {
  return (
    <div className={classes.plain} data-plain-frame>
      {children}
    </div>
  );
}
