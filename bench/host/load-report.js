// Added to the start page of the benchmark's pages: reports the wall-clock time of the start
// page's load event to the benchmark's loopback listener. The listener's address comes from the
// page address (bare window) or from the link the desktop program was started with.
addEventListener('load', async () => {
  const loadedAt = performance.timeOrigin + performance.now();
  let listener = new URLSearchParams(location.search).get('report');
  const host = window.__ZORVANE_HOST__;
  if (!listener && host) {
    const links = (await host.invoke('plugin:deep-link|get_current', {})) ?? [];
    listener = new URL(links.find((link) => link.startsWith('zorvane://bench/'))).searchParams.get('report');
  }
  await fetch(`${listener}/loaded`, { method: 'POST', body: String(loadedAt) });
});
