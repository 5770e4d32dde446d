/**
 * Query options for cache entries that only the live subscriptions fill: reading them never goes
 * to the server; it answers what the subscription wrote, or the initial value.
 */
import { queryOptions, type QueryKey } from '@tanstack/react-query';

export function subscriptionOnlyQueryOptions<Data, Key extends QueryKey>(queryKey: Key, initial: Data) {
  return queryOptions({
    queryKey,
    queryFn: ({ client }) => (client.getQueryData<Data>(queryKey) ?? initial) as Data,
    initialData: initial as Data,
    staleTime: Infinity,
  });
}
