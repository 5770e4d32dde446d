import { useEffect } from 'react';
import { useLocation, useNavigate } from 'react-router';

const FRAGMENT_ROUTES = ['/session/', '/song/', '/export/'];

/** Where a start URL's query or fragment sends the visitor, if anywhere. */
export function redirectTarget(search: string, hash: string): string | null {
  const externalSong = new URLSearchParams(search).get('externalSong');
  if (externalSong) return `/song/${externalSong}`;
  const fragment = hash.startsWith('#') ? hash.slice(1) : '';
  if (FRAGMENT_ROUTES.some((prefix) => fragment.startsWith(prefix))) return fragment;
  if (fragment === '/') return '/';
  return null;
}

/** Applies the query and fragment redirects on start and on every change, replacing the entry. */
export function RouteRedirects() {
  const { search, hash } = useLocation();
  const navigate = useNavigate();
  useEffect(() => {
    const target = redirectTarget(search, hash);
    if (target !== null) navigate(target, { replace: true });
  }, [search, hash, navigate]);
  return null;
}
