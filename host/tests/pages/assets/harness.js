// End-to-end harness of the desktop program. The test starts the program with a link
// "zorvane://e2e/?report=<listener address>"; the page finds it among the current links, checks
// what the host offers, and reports to that loopback listener. Links delivered later drive it:
// "zorvane://e2e/restart" restarts the program.
const host = window.__ZORVANE_HOST__;

const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error: error.message }));

const currentLinks = (await host.invoke('plugin:deep-link|get_current', {})) ?? [];
const reportLink = currentLinks.find((link) => link.startsWith('zorvane://e2e/'));
const listener = new URL(reportLink).searchParams.get('report');

function report(kind, data) {
  return fetch(`${listener}/report`, { method: 'POST', body: JSON.stringify({ kind, ...data }) });
}

function listen(event, handler) {
  const callback = host.registerCallback(handler);
  return host.invoke('plugin:event|listen', { event, target: { kind: 'Any' }, handler: callback });
}

async function countLaunchesInIndexedDb() {
  const db = await new Promise((resolve, reject) => {
    const request = indexedDB.open('e2e', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('counters');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const store = () => db.transaction('counters', 'readwrite').objectStore('counters');
  const previous = await new Promise((resolve) => {
    const read = store().get('launches');
    read.onsuccess = () => resolve(read.result ?? 0);
  });
  await new Promise((resolve) => {
    const write = store().put(previous + 1, 'launches');
    write.onsuccess = resolve;
  });
  db.close();
  return previous + 1;
}

function echoOverWebSocket(text) {
  return new Promise((resolve) => {
    const socket = new WebSocket(`${listener.replace(/^http/, 'ws')}/echo`);
    socket.onopen = () => socket.send(text);
    socket.onmessage = (message) => {
      resolve(message.data);
      socket.close();
    };
    socket.onerror = () => resolve('websocket error');
  });
}

await listen('deep-link://new-url', async (message) => {
  await report('deep-link', { payload: message.payload });
  if (message.payload.includes('zorvane://e2e/restart')) await host.invoke('plugin:process|restart', {});
});

const storedLaunches = Number(localStorage.getItem('launches') ?? 0) + 1;
localStorage.setItem('launches', String(storedLaunches));

await report('ready', {
  bridgeBeforePageScripts: window.bridgeBeforePageScripts,
  location: location.href,
  currentLinks,
  refused: await settle(host.invoke('plugin:window|close', {})),
  fileUrl: await settle(host.invoke('plugin:opener|open_url', { url: 'file:///etc/passwd' })),
  httpsUrl: await settle(host.invoke('plugin:opener|open_url', { url: 'https://example.com/zorvane-e2e' })),
  mailtoUrl: await settle(host.invoke('plugin:opener|open_url', { url: 'mailto:band@example.com' })),
  updaterCheck: await settle(host.invoke('plugin:updater|check', {})),
  setFocus: await settle(host.invoke('plugin:window|set_focus', { label: 'main' })),
  fetched: await settle(fetch(`${listener}/ping`).then((response) => response.text())),
  echoed: await echoOverWebSocket('hello'),
  escapedName: await settle(fetch('/docs/read%20me.txt').then((response) => response.text())),
  routeFallback: await settle(fetch('/song/abc').then((response) => response.text())),
  indexedDbLaunches: await countLaunchesInIndexedDb(),
  localStorageLaunches: storedLaunches,
});
