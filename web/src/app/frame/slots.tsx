/**
 * The places in the application frame that other parts of the interface fill: the library
 * lists in the sidebar, the song toolbar in the header, and page-independent work that runs
 * inside the frame (such as the initial song loader). Empty until those parts exist.
 */
export { Sidebar as SidebarContent } from '../sidebar/Sidebar';

export { SongToolbar as HeaderToolbar } from '../song/toolbar/SongToolbar';
export { SongFrameWorkers as FrameWorkers } from '../song/SongFrameWorkers';
