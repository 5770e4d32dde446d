// The host bridge, injected by the desktop host into every page of the content origin before
// any page script runs. The host replaces the key's placeholder with this run's random key and
// checks it on every message, so only pages carrying this script can send commands.
(() => {
  const channel = window.webkit.messageHandlers.zorvaneHost;
  const key = '@BRIDGE_KEY@';
  const callbacks = new Map();
  let nextCallbackId = 1;

  const bridge = {
    invoke(command, args = {}) {
      return channel.postMessage(JSON.stringify({ key, command, args })).then(
        (answer) => (answer === undefined ? null : JSON.parse(answer)),
        (error) => {
          throw new Error(typeof error === 'string' ? error : (error && error.message) || String(error));
        },
      );
    },
    registerCallback(callback) {
      const id = nextCallbackId++;
      callbacks.set(id, callback);
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    },
    // Called by the host with an event for the callback `id`.
    deliver(id, message) {
      const callback = callbacks.get(id);
      if (callback) callback(message);
    },
  };

  Object.defineProperty(window, '__ZORVANE_HOST__', {
    value: Object.freeze(bridge),
    enumerable: false,
    writable: false,
    configurable: false,
  });
})();
