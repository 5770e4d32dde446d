/** Which song comes next or before in the list the sidebar shows. */
export type Direction = 'next' | 'previous';

/**
 * The id after (or before) the current one in `ids`, wrapping round at both ends. Without a
 * current row (or with one not in the list), next is the first and previous the last. Nothing
 * for an empty list.
 */
export function neighbourSongId(ids: readonly string[], currentId: string | null, direction: Direction): string | undefined {
  if (ids.length === 0) return undefined;
  const index = currentId === null ? -1 : ids.indexOf(currentId);
  if (index < 0) return direction === 'next' ? ids[0] : ids[ids.length - 1];
  const step = direction === 'next' ? 1 : -1;
  return ids[(index + step + ids.length) % ids.length];
}
