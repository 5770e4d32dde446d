import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act } from '@testing-library/react';
import { useNoticeStore } from '../../app/notices/noticeStore';
import { renderWithShell } from '../../app/testing/render';
import { useAppStore } from '../../data/stores/appStore';
import { DEEP_LINK_EVENT, DeepLinkSignInListener } from './DeepLinkSignInListener';

const signIn = vi.hoisted(() => vi.fn<(token: string) => Promise<void>>());
vi.mock('../../data/auth/authMutations', () => ({ useSignInWithCustomToken: () => ({ mutateAsync: signIn }) }));

/** A stand-in for the object the desktop host injects, delivering events like the host does. */
function installHost() {
  const callbacks = new Map<number, (message: unknown) => void>();
  let nextId = 1;
  const listeners: Array<{ event: string; handler: number }> = [];
  window.__ZORVANE_HOST__ = {
    invoke: async (command, args) => {
      if (command === 'plugin:event|listen') listeners.push(args as { event: string; handler: number });
      return listeners.length;
    },
    registerCallback: (callback) => (callbacks.set(nextId, callback), nextId++),
    unregisterCallback: (id) => void callbacks.delete(id),
  };
  return (links: string[]) => {
    for (const { event, handler } of listeners) {
      if (event === DEEP_LINK_EVENT) callbacks.get(handler)?.({ event, id: 1, payload: links });
    }
  };
}

describe('DeepLinkSignInListener', () => {
  let deliver: (links: string[]) => void;
  beforeEach(async () => {
    deliver = installHost();
    signIn.mockReset();
    useNoticeStore.setState({ visible: [], waiting: [] });
    useAppStore.setState({ globalLoading: false, authLoading: false, songsLoading: false });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    renderWithShell(
      <QueryClientProvider client={new QueryClient()}>
        <DeepLinkSignInListener />
      </QueryClientProvider>,
    );
    await act(async () => {});
  });
  afterEach(() => {
    delete window.__ZORVANE_HOST__;
  });

  it('signs in with the last link token, shows the loader meanwhile and the success notice after', async () => {
    let finish!: () => void;
    signIn.mockReturnValue(new Promise<void>((resolve) => (finish = resolve)));
    act(() => deliver(['zorvane://other/x', 'zorvane://login/tok-1']));
    expect(signIn).toHaveBeenCalledWith('tok-1');
    expect(useAppStore.getState()).toMatchObject({ globalLoading: true, authLoading: true });
    await act(async () => finish());
    expect(useNoticeStore.getState().visible).toMatchObject([{ title: 'Sign In Successful', message: 'Welcome back!', color: 'green' }]);
    expect(useAppStore.getState()).toMatchObject({ globalLoading: false, authLoading: false });
  });

  it('ignores a list whose last link is not a sign-in link', async () => {
    act(() => deliver(['zorvane://login/tok-1', 'zorvane://other/x']));
    act(() => deliver([]));
    expect(signIn).not.toHaveBeenCalled();
    expect(useAppStore.getState().globalLoading).toBe(false);
  });

  it('shows the failure notice for a refused token and stays signed out', async () => {
    signIn.mockRejectedValue(new Error('auth.genericError'));
    await act(async () => deliver(['zorvane://login/']));
    expect(signIn).toHaveBeenCalledWith('');
    expect(useNoticeStore.getState().visible).toMatchObject([{ title: 'Sign in failed', message: 'Please try again', color: 'red' }]);
    expect(console.error).toHaveBeenCalledWith('Error signing in with custom token:', expect.any(Error));
  });
});
