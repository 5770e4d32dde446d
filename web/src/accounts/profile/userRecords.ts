import { getCloud } from '../../cloud';
import { documentPath } from '../../data/model/collections';
import { writeWithoutWaiting } from '../../data/writeWithoutWaiting';

/** Access to the "users" records that the user service needs. */
export interface UserRecords {
  /** The stored record, or null when there is none. */
  read(userId: string): Promise<Record<string, unknown> | null>;
  /** Writes the whole record, without waiting for the server. */
  write(userId: string, data: Record<string, unknown>): void;
  /** Merges top-level fields into the existing record, without waiting for the server. */
  merge(userId: string, data: Record<string, unknown>): void;
}

/** The "users" records in the cloud store. */
export const userRecords: UserRecords = {
  async read(userId) {
    return (await getCloud().store.getDocument(documentPath('users', userId))).data;
  },
  write(userId, data) {
    writeWithoutWaiting(getCloud().store.setDocument(documentPath('users', userId), data));
  },
  merge(userId, data) {
    writeWithoutWaiting(getCloud().store.updateDocument(documentPath('users', userId), data));
  },
};
