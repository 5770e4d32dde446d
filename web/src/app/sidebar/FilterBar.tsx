import { Text, Tooltip } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { useShallow } from 'zustand/react/shallow';
import { useAppStore } from '../../data/stores/appStore';
import { IconButton } from '../ui/Button';
import { ClockIcon, EyeOffIcon } from '../ui/icons';
import classes from './Sidebar.module.css';

/** The filter bar: the 12-hour filter and, in the all-songs view, the playlist filter. */
export function FilterBar() {
  const { t } = useTranslation();
  const { filterNonPlayed, toggleFilterNonPlayed, playlistFilterCount, isAllSongs, openPlaylistFilter } = useAppStore(
    useShallow((state) => ({
      filterNonPlayed: state.filterNonPlayed,
      toggleFilterNonPlayed: state.toggleFilterNonPlayed,
      playlistFilterCount: state.playlistFilter.length,
      isAllSongs: state.selectedView === 'all-songs',
      openPlaylistFilter: state.setPlaylistFilterModalOpen,
    })),
  );
  const playedFilterTip = t(filterNonPlayed ? 'sidebar.filter.disable' : 'sidebar.filter.enable');

  return (
    <div className={classes.filterBar} data-filter-bar>
      <Tooltip label={playedFilterTip}>
        <IconButton
          aria-label={playedFilterTip}
          aria-pressed={filterNonPlayed}
          className={classes.roundButton}
          variant={filterNonPlayed ? 'filled' : 'light'}
          badge={filterNonPlayed && 'orange'}
          onClick={toggleFilterNonPlayed}
          data-filter-non-played
        >
          <ClockIcon />
        </IconButton>
      </Tooltip>
      {filterNonPlayed && <Text size="sm">{t('sidebar.filter.nonPlayed')}</Text>}
      {isAllSongs && (
        <Tooltip label={t('playlistFilter.title')}>
          <IconButton
            aria-label={t('playlistFilter.title')}
            className={classes.roundButton}
            variant={playlistFilterCount > 0 ? 'filled' : 'light'}
            badge={playlistFilterCount > 0 && 'orange'}
            onClick={() => openPlaylistFilter(true)}
            data-playlist-filter
          >
            <EyeOffIcon />
          </IconButton>
        </Tooltip>
      )}
    </div>
  );
}
