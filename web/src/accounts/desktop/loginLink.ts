/** The beginning of every desktop sign-in link; the custom token follows it. */
export const LOGIN_LINK_PREFIX = 'zorvane://login/';

/** The sign-in link that carries `token`. */
export function loginLink(token: string): string {
  return LOGIN_LINK_PREFIX + token;
}

/**
 * The token of a delivered list of links: only the last link counts, and only when it is a
 * sign-in link; the token is the text after its last "/" (possibly empty).
 */
export function tokenFromLinks(links: readonly string[] | null | undefined): string | null {
  const last = links && links.length > 0 ? links[links.length - 1] : undefined;
  if (typeof last !== 'string' || !last.startsWith(LOGIN_LINK_PREFIX)) return null;
  return last.slice(last.lastIndexOf('/') + 1);
}
