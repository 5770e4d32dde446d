import { queryOptions, useQuery } from '@tanstack/react-query';
import { queryKeys } from '../queryKeys';
import { fetchVariables } from './variablesService';

/** The variables: read once on first use, then kept current by the variables subscription. */
export const variablesQueryOptions = queryOptions({
  queryKey: queryKeys.variables,
  queryFn: fetchVariables,
  staleTime: Infinity,
});

export function useVariables() {
  return useQuery(variablesQueryOptions);
}
