// @vitest-environment node
/**
 * The data layer's operations against the real zorvane-server: songs with their log texts and
 * errors, sessions, variables, the function wrapper, the e-mail check, and the songs
 * subscription refreshing the selected song.
 */
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setCloud, type Cloud } from '../cloud';
import { collector } from '../cloud/testing/observe';
import { newEmail, useTestServer } from '../cloud/testing/testCloud';
import { nativeAuthService } from './auth/nativeAuthService';
import { callFunction, getUserIdFromEmail } from './functions/cloudFunctions';
import type { SongRecord } from './model/types';
import { queryKeys } from './queryKeys';
import { createQueryClient } from './queryClient';
import { RealtimeService } from './realtime/realtimeService';
import { fetchSessionByName, SessionService } from './sessions/sessionService';
import { addSong, createNewSong, deleteSong, fetchSongs, refreshPlayedSongs, updateSong } from './songs/songService';
import { useAppStore } from './stores/appStore';
import { fetchVariables } from './variables/variablesService';

const test = useTestServer();
let cloud: Cloud;
let uid: string;
let email: string;

beforeEach(async () => {
  cloud = test.open();
  setCloud(cloud);
  email = newEmail();
  uid = (await cloud.auth.signUp(email, 'secret1')).uid;
});

afterEach(() => {
  vi.restoreAllMocks();
  setCloud(undefined);
});

describe('song operations', () => {
  it('create new songs in the interface language, English for any other', async () => {
    const czech = await createNewSong(uid, 'cs');
    const german = await createNewSong(uid, 'de');
    expect(czech).toMatchObject({ title: 'Nová písnička', author: 'Neznámý autor', authorId: null, transpose: 0, userId: uid });
    expect(czech.id).toBe(`${uid}:${czech.songId}`);
    expect(czech.createdAt).toBeInstanceOf(Date);
    expect(german).toMatchObject({ title: 'New song', author: 'Unknown artist', content: '[C]Write chords [Dmi]using square brackets, [F]please.' });
    const external = await addSong(uid, { title: 'Index song', author: 'Somebody', authorId: 'a1', content: '[G]x', manual: false }, 'ext42');
    expect(external.id).toBe(`${uid}:ext42`);
    expect((await fetchSongs(uid)).map((song) => song.title).sort()).toEqual(['Index song', 'New song', 'Nová písnička']);
  });

  it('update without waiting, refresh the played songs, and delete a song with its queue and playlist entries', async () => {
    const song = await createNewSong(uid);
    await updateSong(song.id, { title: 'Renamed', lastPlayedDatetime: '2026-01-01T10:00:00.000Z' });
    expect((await fetchSongs(uid))[0]).toMatchObject({ title: 'Renamed' });

    const store = cloud.store;
    await store.setDocument(`queues/${uid}:${song.songId}`, { songId: song.songId, userId: uid, order: 1000 });
    await store.setDocument('playlistsSongs/entry1', { songId: song.songId, playlistId: 'p1', userId: uid, order: 1000 });
    expect(await refreshPlayedSongs(uid)).toBe(1);
    expect(await refreshPlayedSongs(uid)).toBe(0);

    await deleteSong(uid, song.id);
    await store.waitForPendingWrites();
    await expect.poll(async () => (await store.getCollection('playlistsSongs', { type: 'where', fieldPath: 'userId', opStr: '==', value: uid })).length).toBe(0);
    expect((await store.getDocument(`queues/${uid}:${song.songId}`)).data).toBeNull();
    expect(await fetchSongs(uid)).toEqual([]);

    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(deleteSong(uid, song.id)).rejects.toThrow('Failed to delete song');
    expect(error).toHaveBeenCalledWith('Error deleting song:', new Error('Song not found'));
  });
});

describe('sessions and variables', () => {
  it('create a session found by name, show a song in it and end it', async () => {
    SessionService.createSession(uid, 'zorvanetest', { content: '[C]La', title: 'T', author: 'A' });
    await cloud.store.waitForPendingWrites();
    const found = await fetchSessionByName('zorvanetest');
    expect(found).toMatchObject({ id: uid, sessionName: 'zorvanetest', content: '[C]La', title: 'T', transpose: null });
    expect(found!.sessionDatetimeExpire!.getTime() - Date.now()).toBeGreaterThan(11.9 * 3600_000);

    SessionService.setSong(uid, { content: '', title: 'Next', author: 'B', transpose: 2 });
    await cloud.store.waitForPendingWrites();
    expect(await fetchSessionByName('zorvanetest')).toMatchObject({ content: null, title: 'Next', transpose: 2 });

    SessionService.removeSession(uid);
    await cloud.store.waitForPendingWrites();
    expect(await fetchSessionByName('zorvanetest')).toBeNull();
  });

  it('read the variables an operator set', async () => {
    test.server.admin('set-variable', 'motd', '{"text": "hello"}');
    expect(await fetchVariables()).toMatchObject({ motd: { text: 'hello' } });
  });
});

describe('functions and the e-mail check', () => {
  it('call a function by name and pass its failure on unchanged', async () => {
    expect(await getUserIdFromEmail(email.toUpperCase())).toBe(uid);
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(callFunction('noSuchFunctionV2')).rejects.toMatchObject({ code: 'not-found' });
    expect(error).toHaveBeenCalledWith('Error calling function noSuchFunctionV2:', expect.objectContaining({ code: 'not-found' }));
  });

  it('checks an address with the account service, falling back to the function', async () => {
    expect(await nativeAuthService.checkEmailExists(email)).toEqual({ exists: true, providers: ['password'] });
    expect(await nativeAuthService.checkEmailExists(newEmail())).toEqual({ exists: false, providers: [] });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(cloud.auth, 'fetchSignInMethods').mockRejectedValue(new Error('account service down'));
    expect(await nativeAuthService.checkEmailExists(email)).toEqual({ exists: true, providers: ['password'] });
  });
});

describe('songs subscription', () => {
  it('writes the library list and replaces the selected song when it was edited elsewhere', async () => {
    const client = createQueryClient();
    const realtime = new RealtimeService(client);
    const song = await createNewSong(uid);
    useAppStore.getState().setSelectedSong(song);
    await realtime.subscribeToSongs(uid);
    await expect.poll(() => client.getQueryData<SongRecord[]>(queryKeys.songs)?.length).toBe(1);

    const elsewhere = test.open();
    await elsewhere.auth.signIn(email, 'secret1');
    const edits = collector<unknown>();
    elsewhere.store.addDocumentListener(`userSongs/${song.id}`, edits);
    await edits.until(() => true);
    await elsewhere.store.updateDocument(`userSongs/${song.id}`, { title: 'Edited elsewhere', updatedAt: new Date().toISOString() });
    await expect.poll(() => (useAppStore.getState().selectedSong as SongRecord | null)?.title).toBe('Edited elsewhere');

    await realtime.unsubscribeAll();
  });
});
