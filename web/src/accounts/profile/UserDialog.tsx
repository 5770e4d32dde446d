import { Group, Stack, TextInput, Tooltip } from '@mantine/core';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { show } from '../../app/notices/noticeStore';
import { useCurrentUser } from '../../app/providers/useCurrentUser';
import { Button, IconButton } from '../../app/ui/Button';
import { Dialog } from '../../app/ui/Dialog';
import { useSignOut } from '../../data/auth/authMutations';
import { useAppStore } from '../../data/stores/appStore';

/** How long the copy button shows its check mark. */
export const COPIED_FEEDBACK_MS = 2000;

function CopyIcon({ copied }: { copied: boolean }) {
  return (
    <svg width={18} height={18} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" aria-hidden="true">
      {copied ? <path d="M5 12l5 5L20 7" /> : <path d="M9 9h11v11H9zM5 15H4V4h11v1" />}
    </svg>
  );
}

/** The user dialog: the e-mail address, sharing it, and signing out. */
export function UserDialog() {
  const { t } = useTranslation();
  const opened = useAppStore((state) => state.userModalOpen);
  const setOpened = useAppStore((state) => state.setUserModalOpen);
  const { user } = useCurrentUser();
  const signOut = useSignOut();
  const [copied, setCopied] = useState(false);
  const email = user?.email;

  useEffect(() => {
    if (!copied) return;
    const timer = window.setTimeout(() => setCopied(false), COPIED_FEEDBACK_MS);
    return () => window.clearTimeout(timer);
  }, [copied]);

  if (!email) return null;

  const copyEmail = async () => {
    await navigator.clipboard.writeText(email);
    setCopied(true);
  };

  const copyWithNotice = async () => {
    try {
      await navigator.clipboard.writeText(email);
      show({ title: t('user.shareButton'), message: t('user.share.emailCopied'), color: 'green' });
    } catch (error) {
      console.error('Failed to copy email:', error);
      show({ title: t('user.shareButton'), message: t('user.share.shareFailed'), color: 'red' });
    }
  };

  const shareEmail = async () => {
    if (typeof navigator.share !== 'function') {
      await copyWithNotice();
      return;
    }
    try {
      await navigator.share({ title: t('user.share.title'), text: t('user.share.text'), url: email });
    } catch (error) {
      console.error('Failed to share email:', error);
      await copyWithNotice();
    }
  };

  // The promise, unlike per-call callbacks, settles after the signed-out frame has unmounted us.
  const signOutNow = () =>
    signOut
      .mutateAsync()
      .then(() => {
        show({ title: t('auth.signOutSuccess'), message: t('auth.signedOut'), color: 'green' });
        setOpened(false);
      })
      .catch((error: unknown) => {
        console.error('Sign out failed:', error);
        show({ title: t('auth.signOutFailed'), message: t('auth.tryAgain'), color: 'red' });
      });

  return (
    <Dialog id="user-modal" opened={opened} onClose={() => setOpened(false)} title={t('user.title')}>
      <Stack gap="md">
        <Group gap="xs" align="flex-end" wrap="nowrap">
          <TextInput
            label={t('user.email')}
            value={email}
            readOnly
            ff="monospace"
            style={{ flex: 1 }}
            onClick={(event) => event.currentTarget.select()}
          />
          <Tooltip label={copied ? t('session.notifications.copied') : t('session.notifications.copy')}>
            <IconButton aria-label={t('session.notifications.copy')} variant="default" size="lg" onClick={() => void copyEmail().catch(() => {})}>
              <CopyIcon copied={copied} />
            </IconButton>
          </Tooltip>
        </Group>
        <Button variant="light" onClick={() => void shareEmail()}>
          {t('user.shareButton')}
        </Button>
        <Button variant="outline" color="red" loading={signOut.isPending} onClick={signOutNow}>
          {t('auth.signOut')}
        </Button>
      </Stack>
    </Dialog>
  );
}
