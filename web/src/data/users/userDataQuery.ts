import { useQuery } from '@tanstack/react-query';
import type { UserRecord } from '../model/types';
import { queryKeys } from '../queryKeys';
import { subscriptionOnlyQueryOptions } from '../subscriptionOnly';

/** The user's profile record, or null; filled by the user subscription only. */
export const userDataQueryOptions = subscriptionOnlyQueryOptions<UserRecord | null, typeof queryKeys.userData>(
  queryKeys.userData,
  null,
);

export function useUserData() {
  return useQuery(userDataQueryOptions);
}
