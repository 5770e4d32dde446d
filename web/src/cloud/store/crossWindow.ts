/**
 * Tells the other windows of the same origin about this window's unconfirmed writes, so that
 * every window shows them at once and drops them once settled.
 */
import type { StoredCommit } from './localDatabase';

export type PeerMessage =
  | { type: 'added'; commit: StoredCommit }
  | { type: 'committed'; writeId: string; commitTime: string }
  | { type: 'rejected'; writeId: string };

export class CrossWindowChannel {
  private channel: BroadcastChannel | null;

  constructor(name: string, onMessage: (message: PeerMessage) => void) {
    if (typeof BroadcastChannel === 'undefined') {
      this.channel = null;
      return;
    }
    this.channel = new BroadcastChannel(name);
    this.channel.onmessage = (event: MessageEvent<PeerMessage>) => onMessage(event.data);
    // In Node (tests) an open channel must not keep the process alive.
    (this.channel as { unref?: () => void }).unref?.();
  }

  post(message: PeerMessage): void {
    try {
      this.channel?.postMessage(message);
    } catch (error) {
      console.warn('Telling other windows about a write failed:', error);
    }
  }

  close(): void {
    this.channel?.close();
    this.channel = null;
  }
}
