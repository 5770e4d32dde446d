/** The store filters the library's queries use. */
import type { Filter } from '../cloud';

export function fieldEquals(fieldPath: string, value: unknown): Filter {
  return { type: 'where', fieldPath, opStr: '==', value };
}

/** Documents the user owns or that are shared with the user. */
export function ownedOrSharedWith(userId: string): Filter {
  return {
    type: 'or',
    filters: [fieldEquals('userId', userId), { type: 'where', fieldPath: 'shareUserIds', opStr: 'array-contains', value: userId }],
  };
}
