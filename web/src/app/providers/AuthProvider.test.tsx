import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render } from '@testing-library/react';
import type { AuthUser } from '../../data/auth/toAuthUser';
import { queryKeys } from '../../data/queryKeys';
import { useAuthContext } from './authContext';
import { AUTH_INITIALIZATION_TIMEOUT_MS, AuthProvider, logTime } from './AuthProvider';

const auth = vi.hoisted(() => ({
  report: null as null | ((user: AuthUser | null) => void),
  currentUser: null as AuthUser | null,
  saveUserInfo: vi.fn(async () => {}),
}));

vi.mock('../../data/auth/nativeAuthService', () => ({
  nativeAuthService: {
    onAuthStateChanged: (callback: (user: AuthUser | null) => void) => {
      auth.report = callback;
      return () => (auth.report = null);
    },
    getCurrentUser: async () => auth.currentUser,
    clearAuthListeners: () => {},
  },
}));
vi.mock('../../accounts/profile/userService', () => ({ saveUserInfo: auth.saveUserInfo }));

const ann = { uid: 'u-ann', email: 'ann@example.org' } as AuthUser;
const nobody = { uid: 'u-anon', email: null } as AuthUser;

function mount() {
  const client = new QueryClient();
  const seen: boolean[] = [];
  function Probe() {
    seen.push(useAuthContext().isInitialized);
    return null;
  }
  render(
    <QueryClientProvider client={client}>
      <AuthProvider>
        <Probe />
      </AuthProvider>
    </QueryClientProvider>,
  );
  return { client, initialized: () => seen[seen.length - 1] };
}

describe('AuthProvider', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, 'log').mockImplementation(() => {});
    auth.currentUser = null;
    auth.saveUserInfo.mockClear();
  });
  afterEach(() => vi.useRealTimers());

  it('becomes initialised after 2000 ms when nothing is reported', async () => {
    const { initialized } = mount();
    await act(() => vi.advanceTimersByTimeAsync(AUTH_INITIALIZATION_TIMEOUT_MS - 1));
    expect(initialized()).toBe(false);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(initialized()).toBe(true);
  });

  it('caches each new user, records one visit per user, and ignores a repeated report', async () => {
    const { client, initialized } = mount();
    act(() => auth.report!(ann));
    expect(initialized()).toBe(true);
    expect(client.getQueryData(queryKeys.authUser)).toBe(ann);
    act(() => auth.report!({ ...ann }));
    expect(client.getQueryData(queryKeys.authUser)).toBe(ann);
    expect(auth.saveUserInfo.mock.calls).toEqual([['u-ann', { email: 'ann@example.org' }]]);

    act(() => auth.report!(nobody));
    act(() => auth.report!(null));
    expect(client.getQueryData(queryKeys.authUser)).toBeNull();
    expect(auth.saveUserInfo.mock.calls[1]).toEqual(['u-anon', {}]);
    expect(auth.saveUserInfo).toHaveBeenCalledTimes(2);
  });

  it('takes the current-user lookup as the first state', async () => {
    auth.currentUser = ann;
    const { client, initialized } = mount();
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(initialized()).toBe(true);
    expect(client.getQueryData(queryKeys.authUser)).toBe(ann);
  });

  it('logs report times as "MMM dd, HH:mm:ss.SSS"', () => {
    expect(logTime(new Date(2026, 2, 5, 7, 8, 9, 45))).toBe('Mar 05, 07:08:09.045');
  });
});
