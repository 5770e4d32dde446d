/**
 * Sends the queued commits of the signed-in user over the connection, one at a time and in
 * order: the next is sent only when the server has answered the one before, so the server
 * applies them in the order they were made. A commit that failed for a passing reason is sent
 * again after a delay; its write id keeps a repeated commit from being applied twice.
 */
import { CloudError } from '../errors';
import type { Connection } from './connection';
import type { PendingQueue } from './pendingQueue';
import type { ClientMessage, WireError } from './wire';

/** Server codes after which the same commit may succeed later. */
const PASSING_FAILURES = new Set(['unauthenticated', 'resource-exhausted', 'internal', 'unavailable', 'aborted']);
const FIRST_RETRY_MS = 1000;
const MAX_RETRY_MS = 30_000;
/** The server closes the connection on a message larger than this; such a commit can never go. */
export const MAX_MESSAGE_BYTES = 16 * 1024 * 1024;

const encoder = new TextEncoder();

/** Whether a message text is larger in UTF-8 than the server takes (a UTF-16 unit is at most 3 bytes). */
function exceedsMessageLimit(text: string): boolean {
  return text.length * 3 > MAX_MESSAGE_BYTES && encoder.encode(text).length > MAX_MESSAGE_BYTES;
}

export interface CommitOutcomes {
  committed(writeId: string, commitTime: string): void;
  rejected(writeId: string, error: CloudError): void;
}

export interface CommitPipelineOptions {
  pending: PendingQueue;
  connection: Connection;
  /** The user whose commits may be sent now. */
  currentUid(): string | null;
  /** A fresh message id on the connection. */
  nextMessageId(): number;
  outcomes: CommitOutcomes;
}

export class CommitPipeline {
  private inFlight: { writeId: string; messageId: number } | null = null;
  private failures = 0;
  private retryTimer: ReturnType<typeof setTimeout> | undefined;
  private enabled = false;

  constructor(private readonly options: CommitPipelineOptions) {}

  /** Starts sending (once the queue is loaded). */
  enable(): void {
    this.enabled = true;
    this.pump();
  }

  /** Sends the next commit if the connection is ready for it and none is awaiting its answer. */
  pump(): void {
    const { connection, pending, currentUid, nextMessageId } = this.options;
    if (!this.enabled || this.inFlight || this.retryTimer !== undefined) return;
    const uid = currentUid();
    if (connection.state !== 'open' || connection.uid !== uid) return;
    const next = pending.commitsOf(uid)[0];
    if (!next) return;
    const messageId = nextMessageId();
    const text = JSON.stringify({ t: 'commit', id: messageId, writes: next.writes, writeId: next.writeId } satisfies ClientMessage);
    if (exceedsMessageLimit(text)) {
      this.options.outcomes.rejected(
        next.writeId,
        new CloudError('invalid-argument', 'The commit is larger than the server accepts in one message.'),
      );
      this.pump();
      return;
    }
    if (connection.sendText(text)) this.inFlight = { writeId: next.writeId, messageId };
  }

  /** Handles a "committed" answer; answers whether it belonged to this pipeline. */
  handleCommitted(messageId: number, commitTime: string): boolean {
    const sent = this.take(messageId);
    if (!sent) return false;
    this.failures = 0;
    this.options.outcomes.committed(sent.writeId, commitTime);
    this.pump();
    return true;
  }

  /** Handles an "error" answer; answers whether it belonged to this pipeline. */
  handleError(messageId: number, error: WireError): boolean {
    const sent = this.take(messageId);
    if (!sent) return false;
    if (!PASSING_FAILURES.has(error.code)) {
      this.options.outcomes.rejected(sent.writeId, new CloudError(error.code, error.message));
      this.pump();
      return true;
    }
    if (error.code === 'unauthenticated') void this.options.connection.reauthenticate();
    this.failures++;
    const delay = Math.min(MAX_RETRY_MS, FIRST_RETRY_MS * 2 ** (this.failures - 1));
    this.retryTimer = setTimeout(() => {
      this.retryTimer = undefined;
      this.pump();
    }, delay);
    return true;
  }

  /** Forgets the commit awaiting its answer: the connection it went out on is gone. */
  reset(): void {
    this.inFlight = null;
  }

  stop(): void {
    this.enabled = false;
    this.inFlight = null;
    clearTimeout(this.retryTimer);
    this.retryTimer = undefined;
  }

  private take(messageId: number): { writeId: string } | null {
    if (this.inFlight?.messageId !== messageId) return null;
    const sent = this.inFlight;
    this.inFlight = null;
    return sent;
  }
}
