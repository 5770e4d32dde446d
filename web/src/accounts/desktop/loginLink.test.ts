import { loginLink, tokenFromLinks } from './loginLink';

describe('tokenFromLinks', () => {
  it.each([
    ['a single sign-in link', ['zorvane://login/abc.def'], 'abc.def'],
    ['another link followed by a sign-in link', ['zorvane://other/x', 'zorvane://login/tok'], 'tok'],
    ['a sign-in link followed by another link', ['zorvane://login/tok', 'zorvane://other/x'], null],
    ['a sign-in link without a token', ['zorvane://login/'], ''],
    ['an empty list', [], null],
    ['no list at all', undefined, null],
    ['a link of another scheme', ['https://login/tok'], null],
  ])('%s', (_name, links, expected) => {
    expect(tokenFromLinks(links as string[] | undefined)).toBe(expected);
  });

  it('reads back the token of a link it built', () => {
    expect(tokenFromLinks([loginLink('t0k3n')])).toBe('t0k3n');
  });
});
