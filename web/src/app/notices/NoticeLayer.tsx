import { CloseButton, Text } from '@mantine/core';
import { useEffect } from 'react';
import { NOTICE_DURATION_MS, useNoticeStore, type Notice } from './noticeStore';
import classes from './NoticeLayer.module.css';

function NoticeBar({ notice }: { notice: Notice }) {
  const close = useNoticeStore((state) => state.close);
  useEffect(() => {
    const timer = window.setTimeout(() => close(notice.id), NOTICE_DURATION_MS);
    return () => window.clearTimeout(timer);
  }, [close, notice.id]);

  return (
    <div className={classes.notice} role="status" data-color={notice.color} style={{ background: `var(--mantine-color-${notice.color}-7)` }}>
      <div className={classes.texts}>
        <Text fw={600} size="sm" c="white">
          {notice.title}
        </Text>
        {notice.message && (
          <Text size="sm" c="white">
            {notice.message}
          </Text>
        )}
      </div>
      <CloseButton className={classes.close} aria-label="Close notice" variant="transparent" c="white" onClick={() => close(notice.id)} />
    </div>
  );
}

/**
 * The notice layer "#notifications": a manual popover at the bottom centre, raised into the top
 * layer before each notice so notices stay above modal dialogs. Only close buttons take clicks.
 */
export function NoticeLayer({ bottomOffset = '0px' }: { bottomOffset?: string }) {
  const visible = useNoticeStore((state) => state.visible);
  return (
    <div id="notifications" popover="manual" className={classes.layer} style={{ bottom: `calc(var(--safe-area-inset-bottom, 0px) + ${bottomOffset})` }}>
      {visible.map((notice) => (
        <NoticeBar key={notice.id} notice={notice} />
      ))}
    </div>
  );
}
