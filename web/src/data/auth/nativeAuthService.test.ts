import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { closeCloud, createCloud, setCloud, type Cloud } from '../../cloud';
import { memoryStorage } from '../../cloud/auth/sessionStore';
import { unreachableSocket } from '../../cloud/testing/scriptedSocket';
import { AUTH_ERROR_KEYS, mapAuthErrorKey } from './authErrors';
import { nativeAuthService } from './nativeAuthService';
import { toAuthUser } from './toAuthUser';

let cloud: Cloud;

beforeEach(() => {
  cloud = createCloud({
    address: 'http://127.0.0.1:9',
    storage: memoryStorage(),
    databaseName: 'auth-test',
    createSocket: unreachableSocket,
    fetch: () => Promise.reject(new TypeError('fetch failed')),
  });
  setCloud(cloud);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(async () => {
  nativeAuthService.clearAuthListeners();
  delete window.__ZORVANE_HOST__;
  vi.restoreAllMocks();
  setCloud(undefined);
  await closeCloud(cloud);
});

describe('mapAuthErrorKey', () => {
  it.each([
    ['auth/user-not-found', 'auth.userNotFound'],
    ['auth/wrong-password', 'auth.wrongPassword'],
    ['auth/network-request-failed', 'auth.networkError'],
    ['auth/redirect-operation-pending', 'auth.redirectOperationPending'],
    ['auth/invalid-custom-token', 'auth.genericError'],
    ['permission-denied', 'auth.genericError'],
  ])('maps %s to %s', (code, key) => {
    expect(mapAuthErrorKey({ code })).toBe(key);
  });

  it('covers the fifteen service codes and falls back for anything else', () => {
    expect(Object.keys(AUTH_ERROR_KEYS)).toHaveLength(15);
    expect(mapAuthErrorKey(new Error('no code'))).toBe('auth.genericError');
    expect(mapAuthErrorKey(null)).toBe('auth.genericError');
  });
});

describe('toAuthUser', () => {
  it('fills the defaults of a sparse account user', () => {
    expect(toAuthUser({ uid: 'u1', metadata: { creationTime: '1765772048123' } })).toEqual({
      uid: 'u1',
      email: null,
      displayName: null,
      emailVerified: false,
      isAnonymous: false,
      metadata: { creationTime: 1765772048123, lastSignInTime: null },
      providerData: [],
      tenantId: null,
    });
  });
});

describe('nativeAuthService', () => {
  it('shares one registration among its callbacks and removes it with the last one', async () => {
    const unregister = vi.fn();
    const register = vi.spyOn(cloud.auth, 'onAuthStateChanged').mockImplementation((listener) => {
      queueMicrotask(() => listener(null));
      return unregister;
    });
    const first = vi.fn();
    const second = vi.fn(() => {
      throw new Error('broken callback');
    });
    const removeFirst = nativeAuthService.onAuthStateChanged(first);
    const removeSecond = nativeAuthService.onAuthStateChanged(second);
    expect(register).toHaveBeenCalledTimes(1);
    await vi.waitFor(() => expect(first).toHaveBeenCalledWith(null));
    expect(console.error).toHaveBeenCalledWith('Error in auth state callback:', expect.any(Error));

    const late = vi.fn();
    const removeLate = nativeAuthService.onAuthStateChanged(late);
    await vi.waitFor(() => expect(late).toHaveBeenCalledWith(null));

    removeFirst();
    removeSecond();
    expect(unregister).not.toHaveBeenCalled();
    removeLate();
    expect(unregister).toHaveBeenCalledTimes(1);
    expect(register).toHaveBeenCalledTimes(1);
  });

  it('turns failures into translation keys', async () => {
    await expect(nativeAuthService.signInWithEmail('a@b.cz', 'secret')).rejects.toThrow('auth.networkError');
    expect(console.error).toHaveBeenCalledWith(
      '🔐 [nativeAuthService] Firebase signInWithEmailAndPassword failed:',
      expect.objectContaining({ code: 'auth/network-request-failed' }),
    );
    await expect(nativeAuthService.signInWithGoogle()).rejects.toThrow('auth.operationNotAllowed');
    await expect(nativeAuthService.signInWithApple()).rejects.toThrow('auth.operationNotAllowed');
    await expect(nativeAuthService.getCurrentUser()).resolves.toBeNull();
  });

  it('asks the desktop host for the window before a custom-token sign-in', async () => {
    const calls: string[] = [];
    window.__ZORVANE_HOST__ = {
      invoke: vi.fn(async (command: string) => {
        calls.push(command);
      }),
      registerCallback: () => 1,
      unregisterCallback: () => {},
    };
    await expect(nativeAuthService.signInWithCustomToken('token')).rejects.toThrow('auth.networkError');
    expect(calls).toEqual(['plugin:window|set_focus']);
    expect(console.error).toHaveBeenCalledWith('🔐 [nativeAuthService] Custom token sign-in failed:', expect.anything());
  });

  it('answers an unknown address when neither the account service nor the function can be reached', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await expect(nativeAuthService.checkEmailExists('a@b.cz')).resolves.toEqual({ exists: false, providers: [] });
    expect(console.error).toHaveBeenCalledWith('🔐 [nativeAuthService] Error checking email existence:', expect.anything());
    expect(console.error).toHaveBeenCalledWith('[SharingService] Error getting user ID from email:', expect.anything());
  });
});
