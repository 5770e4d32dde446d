/**
 * Hands a write to the store without waiting for the server: the store has applied it locally
 * and queued it, and a later refusal by the server is not reported to the caller.
 */
export function writeWithoutWaiting(write: Promise<unknown>): void {
  write.catch(() => {
    // The live listeners deliver the stored state again after a refusal.
  });
}
