/** The global settings (collection "variables"), read whole into one mapping. */
import { getCloud } from '../../cloud';
import { COLLECTIONS } from '../model/collections';
import type { Variables } from '../model/types';
import type { DocumentSnapshot } from '../../cloud';

/** Turns the variable documents into a mapping from name to value. */
export function toVariables(docs: readonly DocumentSnapshot[]): Variables {
  const variables: Variables = {};
  for (const doc of docs) if (doc.data) variables[doc.id] = doc.data.value;
  return variables;
}

/** Every variable; an empty mapping when they cannot be read. */
export async function fetchVariables(): Promise<Variables> {
  try {
    return toVariables(await getCloud().store.getCollection(COLLECTIONS.variables));
  } catch (error) {
    console.error('Error fetching variables data:', error);
    return {};
  }
}
