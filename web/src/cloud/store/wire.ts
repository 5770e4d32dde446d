/** Messages and shapes of zorvane-server's store protocol. */
import type { DocumentData, Filter } from './types';

/** A write as the server takes it. */
export type WireWrite =
  | { op: 'set' | 'update'; path: string; data: DocumentData }
  | { op: 'delete'; path: string };

/** A document as the server answers it; `data` and `updateTime` are null when it is missing. */
export interface WireDocument {
  path: string;
  id: string;
  data: DocumentData | null;
  updateTime: string | null;
}

export interface WireError {
  code: string;
  message: string;
}

export interface WireChange extends WireDocument {
  type: 'added' | 'modified' | 'removed';
}

export type ClientMessage =
  | { t: 'auth'; idToken: string }
  | { t: 'listen'; id: number; path: string }
  | { t: 'listen'; id: number; collection: string; where?: Filter }
  | { t: 'unlisten'; id: number }
  | { t: 'commit'; id: number; writes: WireWrite[]; writeId: string }
  | { t: 'ping' };

export type ServerMessage =
  | { t: 'authed'; uid: string; exp: number }
  | { t: 'snapshot'; id: number; initial: boolean; changes: WireChange[] }
  | { t: 'committed'; id: number; commitTime: string }
  | { t: 'error'; id?: number; error: WireError }
  | { t: 'pong' };
