/** The keys of the query cache entries the data layer fills. */
export const queryKeys = {
  /** The signed-in user (Part of the authentication provider). */
  authUser: ['auth', 'user'] as const,
  /** The library list: every song owned by or shared with the user. */
  songs: ['songs'] as const,
  /** All author lists. */
  authors: ['authors'] as const,
  /** The author list for one content hash of the library. */
  authorList: (contentHash: string) => ['authors', 'list', contentHash] as const,
  /** All playlist queries. */
  playlists: ['playlists'] as const,
  playlistList: ['playlists', 'list'] as const,
  /** One playlist's entries as song ids, orders and owner. */
  playlistSongs: (playlistId: string) => ['playlistSongs', 'detail', playlistId] as const,
  queue: ['queue'] as const,
  queueNextOrder: ['queue', 'nextOrder'] as const,
  isInQueue: (queueKey: string) => ['queue', 'isInQueue', queueKey] as const,
  /** The user's own live session, or null. */
  session: ['session'] as const,
  sessionByName: (name: string) => ['sessionByName', name] as const,
  variables: ['variables'] as const,
  /** The user's profile record, or null. */
  userData: ['userData'] as const,
};
