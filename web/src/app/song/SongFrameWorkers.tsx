import { InitialSongLoader } from './InitialSongLoader';
import { ArrowKeySongSwitcher } from './navigation/ArrowKeySongSwitcher';
import { SidebarCloser } from './navigation/SidebarCloser';

/** The song page's work that runs inside the application frame on every page. */
export function SongFrameWorkers() {
  return (
    <>
      <InitialSongLoader />
      <ArrowKeySongSwitcher />
      <SidebarCloser />
    </>
  );
}
