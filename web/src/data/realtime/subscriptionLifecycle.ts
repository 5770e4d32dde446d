/**
 * When the subscriptions run: every change of the signed-in user or of the route path ends the
 * previous set-up and starts a new one 1 second later; a signed-in set-up is renewed once, 5
 * seconds after it completes. On a "/session/" path only the variables are listened to.
 */
import type { QueryClient } from '@tanstack/react-query';
import { fetchAllPlaylistSongs } from '../playlists/playlistSongsService';
import type { RealtimeService } from './realtimeService';

export const SETUP_DELAY_MS = 1000;
export const RESUBSCRIBE_DELAY_MS = 5000;
export const RESUBSCRIBE_PAUSE_MS = 100;

const SESSION_PATH = '/session/';

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export class SubscriptionLifecycle {
  private generation = 0;
  private setupTimer: ReturnType<typeof setTimeout> | undefined;
  private resubscribeTimer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly realtime: RealtimeService,
    private readonly queryClient: QueryClient,
  ) {}

  /** Ends the previous set-up and starts one for this user (or nobody) on this route path. */
  start(userId: string | null, path: string): Promise<void> {
    void this.end();
    const generation = this.generation;
    return new Promise((resolve) => {
      this.setupTimer = setTimeout(() => {
        this.setupTimer = undefined;
        void this.setUp(generation, userId, path.startsWith(SESSION_PATH)).finally(resolve);
      }, SETUP_DELAY_MS);
    });
  }

  /** Cancels what is scheduled and removes every subscription. */
  end(): Promise<void> {
    this.generation++;
    clearTimeout(this.setupTimer);
    clearTimeout(this.resubscribeTimer);
    this.setupTimer = this.resubscribeTimer = undefined;
    return this.realtime.unsubscribeAll();
  }

  private current(generation: number): boolean {
    return generation === this.generation;
  }

  private async setUp(generation: number, userId: string | null, onSessionPage: boolean): Promise<void> {
    console.log(`Subscribing to real-time updates for ${userId}`);
    if (!userId) {
      if (onSessionPage) await this.realtime.subscribeToVariables();
      else await this.realtime.unsubscribeAll();
      return;
    }
    await this.subscribe(generation, userId, onSessionPage);
    if (!this.current(generation)) return;
    this.resubscribeTimer = setTimeout(() => {
      this.resubscribeTimer = undefined;
      void this.resubscribe(generation, userId, onSessionPage);
    }, RESUBSCRIBE_DELAY_MS);
  }

  private async resubscribe(generation: number, userId: string, onSessionPage: boolean): Promise<void> {
    try {
      await this.realtime.unsubscribeAll();
      await pause(RESUBSCRIBE_PAUSE_MS);
      if (this.current(generation)) await this.subscribe(generation, userId, onSessionPage);
    } catch (error) {
      console.error('Error during resubscription:', error);
    }
  }

  private async subscribe(generation: number, userId: string, onSessionPage: boolean): Promise<void> {
    if (onSessionPage) {
      await this.realtime.subscribeToVariables();
      return;
    }
    try {
      await fetchAllPlaylistSongs(userId, this.queryClient);
    } catch (error) {
      console.error('Failed to get all playlist songs:', error);
    }
    const steps = [
      () => this.realtime.subscribeToUser(userId),
      () => this.realtime.subscribeToSongs(userId),
      () => this.realtime.subscribeToPlaylists(userId),
      () => this.realtime.subscribeToQueue(userId),
      () => this.realtime.subscribeToSession(userId),
      () => this.realtime.subscribeToVariables(),
    ];
    for (const step of steps) {
      // A set-up that was ended meanwhile creates nothing more.
      if (!this.current(generation)) return;
      await step();
    }
  }
}
