import { Group, Stack } from '@mantine/core';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { usePlaylistMappings, useSignedInUserId, useTitleCollator } from '../../data/lists/hooks';
import { useAppStore } from '../../data/stores/appStore';
import { Button } from '../ui/Button';
import { Checkbox } from '../ui/Checkbox';
import { Dialog } from '../ui/Dialog';
import { ShareIcon } from '../ui/icons';
import classes from './Sidebar.module.css';

/** The check boxes of every playlist; the choices start from the current filter. */
function PlaylistFilterChoices({ onDone }: { onDone: () => void }) {
  const { t } = useTranslation();
  const userId = useSignedInUserId();
  const { playlists } = usePlaylistMappings();
  const collator = useTitleCollator();
  const setPlaylistFilter = useAppStore((state) => state.setPlaylistFilter);
  const [chosen, setChosen] = useState(() => new Set(useAppStore.getState().playlistFilter));
  const sorted = useMemo(() => [...playlists].sort((a, b) => collator.compare(a.title, b.title)), [playlists, collator]);

  const toggle = (playlistId: string, checked: boolean) =>
    setChosen((previous) => {
      const next = new Set(previous);
      if (checked) next.add(playlistId);
      else next.delete(playlistId);
      return next;
    });

  const finish = (filter: string[]) => {
    setPlaylistFilter(filter);
    onDone();
  };

  return (
    <Stack gap="md">
      <Stack gap="xs" className={classes.filterChoices}>
        {sorted.map((playlist) => (
          <Checkbox
            key={playlist.id}
            checked={chosen.has(playlist.id)}
            onChange={(checked) => toggle(playlist.id, checked)}
            label={
              <span className={classes.menuEntry}>
                <span className={classes.colorDot} style={{ background: playlist.color ?? 'transparent' }} />
                <span className={classes.menuEntryTitle}>{playlist.title}</span>
                {playlist.userId !== userId && <ShareIcon size={12} />}
              </span>
            }
          />
        ))}
      </Stack>
      <Group justify="flex-end" gap="sm">
        <Button variant="default" onClick={() => finish([])}>
          {t('playlistFilter.clearFilter')}
        </Button>
        <Button onClick={() => finish(sorted.map((playlist) => playlist.id).filter((id) => chosen.has(id)))}>
          {t('playlistFilter.filter')}
        </Button>
      </Group>
    </Stack>
  );
}

/** The dialog that chooses the playlists whose songs the all-songs view hides. */
export function PlaylistFilterDialog() {
  const { t } = useTranslation();
  const opened = useAppStore((state) => state.playlistFilterModalOpen);
  const setOpened = useAppStore((state) => state.setPlaylistFilterModalOpen);
  const close = () => setOpened(false);
  return (
    <Dialog id="playlist-filter-dialog" title={t('playlistFilter.title')} opened={opened} onClose={close}>
      {opened && <PlaylistFilterChoices onDone={close} />}
    </Dialog>
  );
}
