// @vitest-environment node
/** The account client against the real zorvane-server. */
import { describe, expect, it } from 'vitest';
import { closeCloud, type Cloud } from '../index';
import { requestJson } from '../http';
import { collector } from '../testing/observe';
import { cloudOn, newDevice, newEmail, useTestServer, type TestDevice } from '../testing/testCloud';
import { SESSION_STORAGE_KEY } from './sessionStore';
import type { AccountUser } from './types';

const test = useTestServer();
const open = (device?: TestDevice): Cloud => test.open(device);

describe('AuthClient with zorvane-server', () => {
  it('keeps the user signed in across a restart until they sign out, and revokes the session then', async () => {
    const device = newDevice();
    const email = newEmail();
    const first = open(device);
    const user = await first.auth.signUp(email, 'secret1');
    expect(user).toMatchObject({ email, emailVerified: false, isAnonymous: false });
    expect(user.uid).toMatch(/^[A-Za-z0-9]{28}$/);
    const refreshToken = JSON.parse(device.storage.getItem(SESSION_STORAGE_KEY) as string).refreshToken as string;
    await closeCloud(first);

    const restarted = open(device);
    const states = collector<AccountUser | null>();
    restarted.auth.onAuthStateChanged(states.next);
    await states.until((state) => state?.uid === user.uid);

    await restarted.auth.signOut();
    expect(restarted.auth.currentUser).toBeNull();
    expect(device.storage.getItem(SESSION_STORAGE_KEY)).toBeNull();
    await states.latest((state) => state === null);
    await expect
      .poll(() =>
        requestJson({ url: `${test.server.address}/v1/auth/refresh`, body: { refreshToken } }).then(
          () => 'usable',
          (error) => error.code,
        ),
      )
      .toBe('auth/user-token-expired');
  });

  it('reports the service codes of refused sign-ins and registrations', async () => {
    const email = newEmail();
    const cloud = open();
    await cloud.auth.signUp(email, 'secret1');
    await cloud.auth.signOut();
    const failure = (attempt: Promise<unknown>) => attempt.then(() => 'succeeded', (error) => error.code);
    expect(await failure(cloud.auth.signIn(email, 'wrong-one'))).toBe('auth/wrong-password');
    expect(await failure(cloud.auth.signIn(newEmail(), 'secret1'))).toBe('auth/user-not-found');
    expect(await failure(cloud.auth.signUp(email.toUpperCase(), 'secret1'))).toBe('auth/email-already-in-use');
    expect(await failure(cloud.auth.signUp(newEmail(), 'five5'))).toBe('auth/weak-password');
    expect(await failure(cloud.auth.signUp('not-an-address', 'secret1'))).toBe('auth/invalid-email');
    expect(await cloud.auth.fetchSignInMethods(email)).toEqual(['password']);
    expect(await cloud.auth.fetchSignInMethods(newEmail())).toEqual([]);
    const offline = cloudOn('http://127.0.0.1:9', newDevice());
    expect(await failure(offline.auth.signIn(email, 'secret1'))).toBe('auth/network-request-failed');
    await closeCloud(offline);
  });

  it('refreshes the id token, shares the refresh with another window, and keeps the store signed in', async () => {
    const device = newDevice();
    const windowA = open(device);
    const { uid } = await windowA.auth.signUp(newEmail(), 'secret1');
    const windowB = open(device);
    const storedRefreshToken = () => JSON.parse(device.storage.getItem(SESSION_STORAGE_KEY) as string).refreshToken;
    const initial = storedRefreshToken();

    const renewed = await windowA.auth.getIdToken(true);
    expect(storedRefreshToken()).not.toBe(initial);
    // The other window takes over the stored session instead of spending the old refresh token.
    expect(await windowB.auth.getIdToken()).toBe(renewed);
    await windowB.auth.getIdToken(true);
    expect(await windowA.auth.getIdToken()).toBe(await windowB.auth.getIdToken());

    await windowB.store.setDocument(`users/${uid}`, { email: 'kept' });
    await windowA.auth.getIdToken(true);
    await windowA.store.setDocument(`users/${uid}`, { email: 'still signed in' });
    expect((await windowB.store.getDocument(`users/${uid}`)).data).toEqual({ email: 'still signed in' });
  });

  it('signs in on another device with a custom token made for the signed-in user', async () => {
    const email = newEmail();
    const browser = open();
    const { uid } = await browser.auth.signUp(email, 'secret1');
    const { customToken } = await browser.functions.call<{ customToken: string }>('createCustomTokenV2', { email });
    const desktop = open();
    expect((await desktop.auth.signInWithCustomToken(customToken)).uid).toBe(uid);
    await expect(desktop.auth.signInWithCustomToken(customToken)).rejects.toMatchObject({ code: 'auth/invalid-custom-token' });
    await expect(browser.functions.call('createCustomTokenV2', { email: newEmail() })).rejects.toMatchObject({
      code: 'permission-denied',
    });
  });
});
