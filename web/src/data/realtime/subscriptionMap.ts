/** Subscription keys and the store listeners created under them. */
import type { CloudStore } from '../../cloud/store/cloudStore';

export class SubscriptionMap {
  private readonly listeners = new Map<string, number>();

  constructor(private readonly store: () => CloudStore) {}

  has(key: string): boolean {
    return this.listeners.has(key);
  }

  /**
   * Creates a listener under a key unless the key is taken; answers whether it did. A failure
   * is logged with `errorLog` and leaves the key free.
   */
  take(key: string, errorLog: string, create: () => number): boolean {
    if (this.listeners.has(key)) return false;
    try {
      this.listeners.set(key, create());
      return true;
    } catch (error) {
      console.error(errorLog, error);
      return false;
    }
  }

  /** Removes one listener and its key; a failure is logged and keeps the key. */
  remove(key: string, errorLog = 'Error unsubscribing:'): boolean {
    const callbackId = this.listeners.get(key);
    if (callbackId === undefined) return false;
    try {
      this.store().removeListener(callbackId);
      this.listeners.delete(key);
      return true;
    } catch (error) {
      console.error(errorLog, error);
      return false;
    }
  }

  /** Removes every listener, then forgets every key, failed removals included. */
  async removeAll(): Promise<void> {
    const entries = [...this.listeners];
    await Promise.all(
      entries.map(async ([key, callbackId]) => {
        try {
          this.store().removeListener(callbackId);
        } catch (error) {
          console.error(`Error unsubscribing from ${key}:`, error);
        }
      }),
    );
    for (const [key] of entries) this.listeners.delete(key);
  }

  keys(): string[] {
    return [...this.listeners.keys()];
  }

  get size(): number {
    return this.listeners.size;
  }
}
