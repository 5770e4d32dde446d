import { CloseButton, Title } from '@mantine/core';
import { useEffect, useRef, type CSSProperties, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import classes from './Dialog.module.css';

/** Maximum widths of the dialog sizes. */
export const DIALOG_WIDTHS = {
  xs: 320,
  sm: 380,
  md: 460,
  lg: 600,
  xl: 800,
  xl2: 1000,
  xl3: 1200,
  xl4: 1900,
} as const;

export type DialogSize = keyof typeof DIALOG_WIDTHS;

type DialogPart = 'root' | 'content' | 'header' | 'title' | 'body' | 'close';

export interface DialogProps {
  id?: string;
  title?: ReactNode;
  opened: boolean;
  onClose: () => void;
  size?: DialogSize;
  closeOnClickOutside?: boolean;
  closeOnEscape?: boolean;
  /** Escape, backdrop clicks and the close button do nothing; only the owner ends it. */
  preventClose?: boolean;
  noHeader?: boolean;
  scrollToTopOnOpen?: boolean;
  styles?: Partial<Record<DialogPart, CSSProperties>>;
  classNames?: Partial<Record<DialogPart, string>>;
  children?: ReactNode;
}

/**
 * A modal dialog on the native `<dialog>` element, placed at the end of the document body. It
 * is visible exactly while `opened` is true: Escape, backdrop clicks and the close button only
 * ask the owner to close it (through `onClose`), and the web view's own closing is undone.
 */
export function Dialog({
  id,
  title,
  opened,
  onClose,
  size = 'md',
  closeOnClickOutside = true,
  closeOnEscape = true,
  preventClose = false,
  noHeader = false,
  scrollToTopOnOpen = true,
  styles = {},
  classNames = {},
  children,
}: DialogProps) {
  const dialogRef = useRef<HTMLDialogElement>(null);
  const bodyRef = useRef<HTMLDivElement>(null);
  const shouldBeOpen = opened;

  const latest = useRef({ onClose, closeOnEscape, closeOnClickOutside, preventClose, shouldBeOpen });
  latest.current = { onClose, closeOnEscape, closeOnClickOutside, preventClose, shouldBeOpen };

  useEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return;
    if (shouldBeOpen && !dialog.open) {
      dialog.showModal();
      if (scrollToTopOnOpen && bodyRef.current) bodyRef.current.scrollTop = 0;
    } else if (!shouldBeOpen && dialog.open) {
      dialog.close();
    }
  }, [shouldBeOpen, scrollToTopOnOpen]);

  useEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return;
    const requestClose = (event: Event, allowed: boolean) => {
      event.preventDefault();
      const { preventClose: locked, onClose: close } = latest.current;
      if (allowed && !locked) close();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') requestClose(event, latest.current.closeOnEscape);
    };
    const onCancel = (event: Event) => requestClose(event, latest.current.closeOnEscape);
    const onNativeClose = () => {
      // A web view may close a modal dialog on its own; it stays while its owner wants it.
      if (latest.current.shouldBeOpen && dialog.isConnected) dialog.showModal();
    };
    const onClick = (event: MouseEvent) => {
      if (event.target === dialog) requestClose(event, latest.current.closeOnClickOutside);
    };
    dialog.addEventListener('keydown', onKeyDown);
    dialog.addEventListener('cancel', onCancel);
    dialog.addEventListener('close', onNativeClose);
    dialog.addEventListener('click', onClick);
    return () => {
      dialog.removeEventListener('keydown', onKeyDown);
      dialog.removeEventListener('cancel', onCancel);
      dialog.removeEventListener('close', onNativeClose);
      dialog.removeEventListener('click', onClick);
    };
  }, []);

  return createPortal(
    <dialog
      ref={dialogRef}
      id={id}
      className={`${classes.dialog} ${classNames.root ?? ''}`}
      style={{ maxWidth: `min(${DIALOG_WIDTHS[size]}px, calc(100vw - 20px))`, ...styles.root }}
    >
      <div className={`${classes.content} ${classNames.content ?? ''}`} style={styles.content}>
        {!noHeader && (
          <div className={`${classes.header} ${classNames.header ?? ''}`} style={styles.header}>
            {typeof title === 'string' ? (
              <Title order={2} size="h4" className={classNames.title} style={styles.title}>
                {title}
              </Title>
            ) : (
              <div className={classNames.title} style={styles.title}>
                {title}
              </div>
            )}
            {!preventClose && (
            <CloseButton
              aria-label="Close modal"
              variant="subtle"
              c="gray"
              size={40}
              className={classNames.close}
              style={styles.close}
              onClick={() => onClose()}
            />
            )}
          </div>
        )}
        <div ref={bodyRef} className={`${classes.body} ${classNames.body ?? ''}`} style={styles.body}>
          {children}
        </div>
      </div>
    </dialog>,
    document.body,
  );
}
