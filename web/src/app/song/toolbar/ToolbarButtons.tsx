import { Tooltip } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { SongRecord } from '../../../data/model/types';
import { useAppStore, type SelectedSong } from '../../../data/stores/appStore';
import { QueueControl } from '../../queue/QueueControl';
import { IconButton } from '../../ui/Button';
import { EditIcon, TrashIcon } from '../../ui/icons';
import type { SongKind } from '../songKinds';
import { useTransposition } from '../viewer/useTransposition';
import { TransposeControl } from './TransposeControl';

function ToolButton({ label, onPress, children }: { label: string; onPress: () => void; children: React.ReactNode }) {
  return (
    <Tooltip label={label}>
      <IconButton aria-label={label} size="lg" variant="default" onClick={onPress}>
        {children}
      </IconButton>
    </Tooltip>
  );
}

export interface ToolbarButtonsProps {
  song: SelectedSong;
  kind: SongKind;
  onDelete: () => void;
}

/**
 * The song's buttons after the search button: the queue control (library songs), the
 * transposition, and for own songs editing and deleting.
 */
export function ToolbarButtons({ song, kind, onDelete }: ToolbarButtonsProps) {
  const { t } = useTranslation();
  const transposition = useTransposition(song);
  return (
    <>
      {kind !== 'external' && <QueueControl song={song as SongRecord} />}
      <TransposeControl transposition={transposition} />
      {kind === 'own' && (
        <>
          <ToolButton label={t('song.editSong')} onPress={() => useAppStore.getState().setSongEditModalOpen(true)}>
            <EditIcon />
          </ToolButton>
          <ToolButton label={t('song.deleteSong')} onPress={onDelete}>
            <TrashIcon />
          </ToolButton>
        </>
      )}
    </>
  );
}
