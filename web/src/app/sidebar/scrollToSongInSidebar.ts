/**
 * Brings a song's row in the sidebar list into view. Only rows near the visible range are
 * rendered in a long list, so a row that is not rendered is first approached by its index or,
 * without one, searched for by paging down.
 */

/** Height of one row, in pixels. */
export const ROW_HEIGHT = 67;
/** Marks the sidebar's scroll area. */
export const SIDEBAR_SCROLL_ATTRIBUTE = 'data-sidebar-scroll';

const START_DELAY_MS = 300;
const AFTER_INDEX_SCROLL_MS = 500;
const AFTER_PAGING_MS = 100;
/** Offset of the index-based estimate from the list's top. */
const INDEX_SCROLL_OFFSET = 40;

function scrollArea(): HTMLElement | null {
  return document.querySelector<HTMLElement>(`[${SIDEBAR_SCROLL_ATTRIBUTE}]`);
}

function renderedRow(area: HTMLElement, songDocumentId: string): HTMLElement | null {
  return area.querySelector<HTMLElement>(`[data-song-id="${CSS.escape(songDocumentId)}"]`);
}

/** Scrolls the area so that the row sits in its middle. */
function centre(area: HTMLElement, row: HTMLElement, behavior: ScrollBehavior = 'smooth'): void {
  const rowBox = row.getBoundingClientRect();
  const areaBox = area.getBoundingClientRect();
  const top = area.scrollTop + (rowBox.top - areaBox.top) - (area.clientHeight - rowBox.height) / 2;
  area.scrollTo({ top, behavior });
}

/** Centres the row when rendered; gives whether it was. */
function centreIfRendered(area: HTMLElement, songDocumentId: string): boolean {
  const row = renderedRow(area, songDocumentId);
  if (row) centre(area, row);
  return row !== null;
}

/** Pages down two viewport heights at a time, looking for the row twice. */
function searchByPaging(area: HTMLElement, songDocumentId: string): void {
  area.scrollTo({ top: 0, behavior: 'instant' });
  const pageDown = () => area.scrollBy({ top: 2 * area.clientHeight, behavior: 'instant' });
  pageDown();
  window.setTimeout(() => {
    if (centreIfRendered(area, songDocumentId)) return;
    pageDown();
    window.setTimeout(() => centreIfRendered(area, songDocumentId), AFTER_PAGING_MS);
  }, AFTER_PAGING_MS);
}

/**
 * Brings the row of a song (by document id, or external id) into view after 300 ms; `index`,
 * the row's position in the list when known, lets a long list scroll straight to it.
 */
export function scrollToSongInSidebar(songDocumentId: string, index?: number): void {
  window.setTimeout(() => {
    const area = scrollArea();
    if (!area || centreIfRendered(area, songDocumentId)) return;
    if (index !== undefined && index >= 0) {
      area.scrollTo({ top: index * ROW_HEIGHT + INDEX_SCROLL_OFFSET, behavior: 'smooth' });
      window.setTimeout(() => centreIfRendered(area, songDocumentId), AFTER_INDEX_SCROLL_MS);
      return;
    }
    searchByPaging(area, songDocumentId);
  }, START_DELAY_MS);
}
