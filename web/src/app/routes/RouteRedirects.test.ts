import { redirectTarget } from './RouteRedirects';

describe('redirectTarget', () => {
  it.each([
    ['?externalSong=abc', '', '/song/abc'],
    ['?externalSong=abc', '#/session/band', '/song/abc'],
    ['', '#/session/band', '/session/band'],
    ['', '#/song/s1', '/song/s1'],
    ['', '#/export/u:s', '/export/u:s'],
    ['', '#/', '/'],
    ['', '#/settings', null],
    ['', '#section', null],
    ['?other=1', '', null],
  ])('search %j and fragment %j go to %j', (search, hash, expected) => {
    expect(redirectTarget(search, hash)).toBe(expected);
  });
});
