/** Small song and playlist records for the list tests. */
import type { PlaylistRecord, QueueEntry, SongRecord } from '../model/types';

export const ME = 'me';
export const OTHER = 'other';

export function song(owner: string, songId: string, fields: Partial<SongRecord> = {}): SongRecord {
  return {
    id: `${owner}:${songId}`,
    songId,
    userId: owner,
    title: songId,
    author: '',
    content: '',
    transpose: 0,
    duration: null,
    lastPlayedDatetime: null,
    manual: false,
    createdAt: null,
    updatedAt: null,
    ...fields,
  };
}

export function playlist(id: string, owner: string, fields: Partial<PlaylistRecord> = {}): PlaylistRecord {
  return {
    id,
    title: id,
    userId: owner,
    color: null,
    createdAt: null,
    updatedAt: null,
    collaborators: [],
    isShared: false,
    shareUserIds: [],
    ...fields,
  };
}

export function queueEntry(queueKey: string, order: number): QueueEntry {
  return { id: `${ME}:${queueKey}`, songId: queueKey, userId: ME, order, addedAt: null };
}
