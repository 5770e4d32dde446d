import { Title, UnstyledButton } from '@mantine/core';
import { useAppStore, type SelectedSong } from '../../data/stores/appStore';
import { useScreenClasses } from '../frame/screenClasses';
import { shownAuthor, songAuthorKey } from './songKinds';
import classes from './SongPage.module.css';

/** The song's title and, beside it, its author, which opens the author's songs in the sidebar. */
export function SongTitleLine({ song }: { song: SelectedSong }) {
  const { isMobile } = useScreenClasses();
  const titleOrder = isMobile ? 2 : 1;
  return (
    <div className={classes.titleLine}>
      <Title order={titleOrder} className={classes.title} data-song-title>
        {song.title}
      </Title>
      <UnstyledButton className={`song-author-button ${classes.author}`} onClick={() => useAppStore.getState().openAuthor(songAuthorKey(song))}>
        <Title order={(titleOrder + 1) as 2 | 3} c="dimmed" component="span" data-song-author>
          {shownAuthor(song)}
        </Title>
      </UnstyledButton>
    </div>
  );
}
