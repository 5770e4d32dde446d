/** Evaluates store filters on the device, with the server's rules. */
import { jsonEqual } from './jsonValue';
import type { DocumentData, Filter } from './types';

/** True when the document's fields satisfy the filter; no filter matches every document. */
export function matchesFilter(data: DocumentData, filter: Filter | null | undefined): boolean {
  if (!filter) return true;
  switch (filter.type) {
    case 'and':
      return filter.filters.every((part) => matchesFilter(data, part));
    case 'or':
      return filter.filters.some((part) => matchesFilter(data, part));
    case 'where': {
      // A missing field equals nothing, not even null.
      if (!Object.prototype.hasOwnProperty.call(data, filter.fieldPath)) return false;
      const field = data[filter.fieldPath];
      if (filter.opStr === '==') return jsonEqual(field, filter.value);
      return Array.isArray(field) && field.some((item) => jsonEqual(item, filter.value));
    }
  }
}
