/** A WebSocket stand-in whose events a unit test triggers (no server behind it). */
import type { WebSocketLike } from '../store/connection';
import type { ServerMessage } from '../store/wire';

export class ScriptedSocket implements WebSocketLike {
  readyState = 0;
  sent: unknown[] = [];
  closedWith: number | undefined;
  onopen: WebSocketLike['onopen'] = null;
  onmessage: WebSocketLike['onmessage'] = null;
  onclose: WebSocketLike['onclose'] = null;
  onerror: WebSocketLike['onerror'] = null;

  send(data: string) {
    this.sent.push(JSON.parse(data));
  }
  close(code?: number) {
    this.closedWith = code;
  }
  open() {
    this.readyState = 1;
    this.onopen?.({});
  }
  receive(message: ServerMessage) {
    this.onmessage?.({ data: JSON.stringify(message) });
  }
  drop(code = 1006) {
    this.readyState = 3;
    this.onclose?.({ code });
  }
}

/** A socket to a server that cannot be reached: it fails as soon as it is made. */
export function unreachableSocket(): ScriptedSocket {
  const socket = new ScriptedSocket();
  queueMicrotask(() => socket.drop());
  return socket;
}
