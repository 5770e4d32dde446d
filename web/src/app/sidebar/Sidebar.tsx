import { FilterBar } from './FilterBar';
import { SongListArea } from './SongListArea';
import { ViewMenu } from './ViewMenu';
import classes from './Sidebar.module.css';

/** The sidebar: the view menu, the filter bar and the list of the current view. */
export function Sidebar() {
  return (
    <div className={classes.sidebar} data-sidebar-content>
      <ViewMenu />
      <FilterBar />
      <SongListArea />
    </div>
  );
}
