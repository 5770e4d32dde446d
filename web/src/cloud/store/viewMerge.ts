/**
 * The local view of a document: its last known server state with the device's unconfirmed
 * writes applied on top, in the order they were made.
 *
 * States: an object (the document's fields), null (known not to exist) or undefined (unknown
 * here: never seen, or changed by an update whose base was unknown).
 */
import type { DocumentData } from './types';
import type { WireWrite } from './wire';

export type DocumentState = DocumentData | null | undefined;

/** The state after one write. An update of a missing or unknown document changes nothing here. */
export function applyWrite(base: DocumentState, write: WireWrite): DocumentState {
  switch (write.op) {
    case 'set':
      return write.data;
    case 'delete':
      return null;
    case 'update':
      return base ? { ...base, ...write.data } : base;
  }
}

/** The state after a list of writes. */
export function applyWrites(base: DocumentState, writes: readonly WireWrite[]): DocumentState {
  let state = base;
  for (const write of writes) state = applyWrite(state, write);
  return state;
}
