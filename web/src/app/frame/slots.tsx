/**
 * The places in the application frame that other parts of the interface fill: the library
 * lists in the sidebar, the song toolbar in the header, and page-independent work that runs
 * inside the frame (such as the initial song loader). Empty until those parts exist.
 */
export function SidebarContent() {
  return null;
}

export function HeaderToolbar() {
  return null;
}

export function FrameWorkers() {
  return null;
}
