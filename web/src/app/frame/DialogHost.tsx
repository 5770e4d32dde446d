import type { ComponentType } from 'react';
import { UserDialog } from '../../accounts/profile/UserDialog';
import { SongEditorDialog } from '../editor/SongEditorDialog';
import { UnsavedChangesDialog } from '../editor/UnsavedChangesDialog';
import { PlaylistFilterDialog } from '../sidebar/PlaylistFilterDialog';
import { RefreshPlayedSongsDialog } from '../sidebar/RefreshPlayedSongsDialog';

/**
 * Every dialog opened through a flag of the app store, hosted once by the application frame.
 * Each dialog reads its own flag and clears it when closed.
 */
const HOSTED_DIALOGS: ComponentType[] = [UserDialog, SongEditorDialog, UnsavedChangesDialog, PlaylistFilterDialog, RefreshPlayedSongsDialog];

export function DialogHost() {
  return (
    <>
      {HOSTED_DIALOGS.map((HostedDialog, index) => (
        <HostedDialog key={index} />
      ))}
    </>
  );
}
