/** The cloud collections the library uses, by logical name. */
export const COLLECTIONS = Object.freeze({
  songs: 'userSongs',
  playlists: 'playlists',
  playlistsSongs: 'playlistsSongs',
  queues: 'queues',
  sessions: 'sessions',
  variables: 'variables',
  users: 'users',
} as const);

export type CollectionName = keyof typeof COLLECTIONS;

/** The document path collection/id of a document in the collection with that logical name. */
export function documentPath(collection: CollectionName, id: string): string {
  return `${COLLECTIONS[collection]}/${id}`;
}
