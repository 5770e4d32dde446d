/**
 * Typed access to the desktop host.
 *
 * Inside the desktop program `zorvane` the host injects `window.__ZORVANE_HOST__` into the page
 * before any of the interface's scripts run. In an ordinary browser the object is absent: every
 * host-only feature calls `isHostPresent()` first and is skipped when it answers false.
 *
 * Commands are named "plugin:" + component + "|" + command (for example "plugin:opener|open_url")
 * and take one JSON object of arguments. The host answers with JSON; a refused or failed command
 * rejects with an `Error` whose message is the host's text.
 */

/** An event emitted by the host to the interface. */
export interface HostEvent<T> {
  /** The event name, for example "deep-link://new-url". */
  event: string;
  /** The listener id the host gave this registration. */
  id: number;
  /** The event's data, for example the list of delivered links. */
  payload: T;
}

/** Removes a listener registered with `listen`. Calling it more than once does nothing. */
export type UnlistenFn = () => void;

/** The object the host injects; the interface uses it only through this module. */
export interface InjectedHostBridge {
  /** Sends a command; resolves with the host's JSON answer, rejects with the host's error text. */
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  /** Keeps `callback` under a new numeric id the host can call back (events carry that id). */
  registerCallback(callback: (message: unknown) => void): number;
  /** Forgets a callback kept by `registerCallback`. */
  unregisterCallback(id: number): void;
}

declare global {
  interface Window {
    __ZORVANE_HOST__?: InjectedHostBridge;
  }
}

function bridge(): InjectedHostBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__ZORVANE_HOST__;
}

/** True when the interface runs inside the desktop host. */
export function isHostPresent(): boolean {
  return bridge() !== undefined;
}

/**
 * Invokes a host command with a JSON argument object and resolves with its JSON result.
 * Rejects when the host is absent, when the command is not granted to the window, or when the
 * command itself fails.
 */
export async function invoke<T = unknown>(
  command: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const host = bridge();
  if (!host) throw new Error(`"${command}" needs the desktop host`);
  try {
    return (await host.invoke(command, args)) as T;
  } catch (error) {
    throw error instanceof Error ? error : new Error(String(error));
  }
}

/**
 * Listens to a host event until the returned function is called. Events start to arrive once
 * the host has confirmed the registration; outside the host this does nothing. Suits React
 * effects directly: `useEffect(() => listen('deep-link://new-url', onLinks), [])`.
 */
export function listen<T>(event: string, handler: (event: HostEvent<T>) => void): UnlistenFn {
  const host = bridge();
  if (!host) return () => {};

  const handlerId = host.registerCallback((message) => handler(message as HostEvent<T>));
  const registration = invoke<number>('plugin:event|listen', {
    event,
    target: { kind: 'Any' },
    handler: handlerId,
  });
  registration.catch((error) => {
    host.unregisterCallback(handlerId);
    console.error(`Listening to host event "${event}" failed:`, error);
  });

  let removed = false;
  return () => {
    if (removed) return;
    removed = true;
    host.unregisterCallback(handlerId);
    registration
      .then((eventId) => invoke('plugin:event|unlisten', { event, eventId }))
      .catch(() => {
        // A registration that never succeeded has nothing to remove on the host.
      });
  };
}
