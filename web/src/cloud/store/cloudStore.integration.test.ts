// @vitest-environment node
/**
 * The store client against the real zorvane-server: latency compensation, sharing between two
 * users, refused writes, offline writes that survive a restart of the client and of the server,
 * and atomic batches.
 */
import { describe, expect, it } from 'vitest';
import { closeCloud, type Cloud } from '../index';
import { unreachableSocket } from '../testing/scriptedSocket';
import { newDevice, newEmail, realSocket, useTestServer, type TestDevice } from '../testing/testCloud';
import { collector, sleep, watchQuery } from '../testing/observe';
import type { WebSocketLike } from './connection';
import type { DocumentSnapshot, Filter, QuerySnapshot } from './types';

const test = useTestServer();
const open = (device?: TestDevice): Cloud => test.open(device);

async function signedUp(device?: TestDevice): Promise<{ cloud: Cloud; uid: string }> {
  const cloud = open(device);
  const user = await cloud.auth.signUp(newEmail(), 'secret1');
  return { cloud, uid: user.uid };
}

const ownedOrSharedWith = (uid: string): Filter => ({
  type: 'or',
  filters: [
    { type: 'where', fieldPath: 'userId', opStr: '==', value: uid },
    { type: 'where', fieldPath: 'shareUserIds', opStr: 'array-contains', value: uid },
  ],
});

const titles = (result: QuerySnapshot) => result.docs.map((doc) => `${doc.id.split(':')[1]}=${doc.data?.title}`).sort();
const synced = (result: QuerySnapshot) => !result.metadata.fromCache;

describe('CloudStore with zorvane-server', () => {
  it('shows its own write before the server confirms it, and exactly once after', async () => {
    const { cloud, uid } = await signedUp();
    const listener = collector<QuerySnapshot>();
    cloud.store.addCollectionListener('userSongs', ownedOrSharedWith(uid), listener);
    await listener.until(synced);
    const before = listener.results.length;

    let confirmed = false;
    const write = cloud.store.setDocument(`userSongs/${uid}:s1`, { userId: uid, title: 'First' });
    void write.then(() => (confirmed = true));
    const local = await listener.until((result) => result.docs.length === 1);
    expect(confirmed).toBe(false);
    expect(local.metadata.hasPendingWrites).toBe(true);
    expect(local.docs[0].metadata).toEqual({ hasPendingWrites: true, fromCache: false });

    await write;
    await sleep(300);
    const after = listener.results.slice(before + 1);
    expect(after).toHaveLength(1);
    expect(after[0].metadata.hasPendingWrites).toBe(false);
    expect(after[0].docs.map((doc) => doc.data)).toEqual([{ userId: uid, title: 'First' }]);
  });

  it('shares a document between two users and withdraws it again', async () => {
    const owner = await signedUp();
    const guest = await signedUp();
    const guestView = collector<QuerySnapshot>();
    guest.cloud.store.addCollectionListener('userSongs', ownedOrSharedWith(guest.uid), guestView);
    await guestView.until(synced);

    const path = `userSongs/${owner.uid}:song`;
    await owner.cloud.store.setDocument(path, { userId: owner.uid, title: 'Shared', shareUserIds: [guest.uid] });
    await guestView.until((result) => titles(result).join() === 'song=Shared');

    void owner.cloud.store.updateDocument(path, { title: 'Renamed' });
    await guestView.until((result) => titles(result).join() === 'song=Renamed');

    // The guest may read but not write it: the refused write shows at once, then the stored state.
    const refused = guest.cloud.store.updateDocument(path, { title: 'Guest edit' });
    await guestView.until((result) => titles(result).join() === 'song=Guest edit');
    await expect(refused).rejects.toMatchObject({ code: 'permission-denied' });
    await guestView.latest((result) => titles(result).join() === 'song=Renamed' && !result.metadata.hasPendingWrites);

    await owner.cloud.store.updateDocument(path, { shareUserIds: [] });
    await guestView.latest((result) => result.docs.length === 0);
    expect((await guest.cloud.store.getCollection('userSongs', ownedOrSharedWith(guest.uid))).length).toBe(0);
  });

  it('fails an update of a document missing locally and on the server, as the server says', async () => {
    const { cloud, uid } = await signedUp();
    const document = collector<DocumentSnapshot>();
    cloud.store.addDocumentListener(`userSongs/${uid}:none`, document);
    await document.until((result) => !result.metadata.fromCache);
    await expect(cloud.store.updateDocument(`userSongs/${uid}:none`, { userId: uid, title: 'x' })).rejects.toMatchObject({
      code: 'not-found',
    });
    expect(document.results.every((result) => result.data === null)).toBe(true);
  });

  it('sends offline writes once and in order after the client and the server restart', async () => {
    const device = newDevice();
    const { cloud, uid } = await signedUp(device);
    await cloud.store.setDocument(`userSongs/${uid}:gone`, { userId: uid, title: 'Gone' });
    const idToken = (await cloud.auth.getIdToken()) as string;
    const listener = collector<QuerySnapshot>();
    cloud.store.addCollectionListener('userSongs', ownedOrSharedWith(uid), listener);
    await listener.until(synced);

    await test.server.stop();
    await expect.poll(() => cloud.store.connectionState).toBe('waiting');
    void cloud.store.setDocument(`userSongs/${uid}:a`, { userId: uid, title: 'A1' });
    void cloud.store.updateDocument(`userSongs/${uid}:a`, { title: 'A2' });
    void cloud.store.setDocument(`userSongs/${uid}:b`, { userId: uid, title: 'B' });
    void cloud.store.deleteDocument(`userSongs/${uid}:gone`);
    await listener.until((result) => titles(result).join() === 'a=A2,b=B');
    await closeCloud(cloud);

    // The program starts again, in two windows, while the server is still down; they reach it
    // again only once the watcher below is in place.
    let reachable = false;
    const socket = (url: string) => (reachable ? realSocket(url) : unreachableSocket());
    const windowA = test.open(device, socket);
    const windowB = test.open(device, socket);
    const reopened = collector<QuerySnapshot>();
    windowA.store.addCollectionListener('userSongs', ownedOrSharedWith(uid), reopened);
    const fromDevice = await reopened.until(() => true);
    expect(titles(fromDevice)).toEqual(['a=A2', 'b=B']);
    expect(fromDevice.metadata).toEqual({ hasPendingWrites: true, fromCache: true });

    await test.server.restart();
    const watcher = await watchQuery(test.server.address, idToken, 'userSongs', ownedOrSharedWith(uid));
    reachable = true;
    await Promise.all([windowA.store.waitForPendingWrites(), windowB.store.waitForPendingWrites()]);
    const confirmed = await reopened.until((result) => synced(result) && !result.metadata.hasPendingWrites);
    expect(titles(confirmed)).toEqual(['a=A2', 'b=B']);

    await sleep(300);
    watcher.close();
    expect(watcher.snapshots.map((changes) => changes.map((change) => `${change.type} ${change.id.split(':')[1]} ${change.data?.title ?? ''}`.trim()))).toEqual([
      ['added a A1'],
      ['modified a A2'],
      ['added b B'],
      ['removed gone'],
    ]);
  });

  it('keeps a batch atomic across a reconnect, and drops a refused batch whole', async () => {
    const { cloud, uid } = await signedUp();
    const other = await signedUp();
    await cloud.store.writeBatch([
      { type: 'set', path: `userSongs/${uid}:x`, data: { userId: uid, title: 'X' } },
      { type: 'set', path: `userSongs/${uid}:y`, data: { userId: uid, title: 'Y' } },
    ]);
    const listener = collector<QuerySnapshot>();
    cloud.store.addCollectionListener('userSongs', ownedOrSharedWith(uid), listener);
    await listener.until(synced);

    await test.server.stop();
    void cloud.store.writeBatch([
      { type: 'update', path: `userSongs/${uid}:x`, data: { title: 'X2' } },
      { type: 'delete', path: `userSongs/${uid}:y` },
      { type: 'set', path: `userSongs/${uid}:z`, data: { userId: uid, title: 'Z' } },
    ]);
    await listener.until((result) => titles(result).join() === 'x=X2,z=Z');
    await test.server.restart();
    await cloud.store.waitForPendingWrites();

    const refused = cloud.store.writeBatch([
      { type: 'set', path: `userSongs/${uid}:w`, data: { userId: uid, title: 'W' } },
      { type: 'set', path: `userSongs/${other.uid}:intrusion`, data: { userId: other.uid, title: 'No' } },
    ]);
    await listener.until((result) => titles(result).join() === 'w=W,x=X2,z=Z');
    await expect(refused).rejects.toMatchObject({ code: 'permission-denied' });
    const settled = await listener.latest((result) => titles(result).join() === 'x=X2,z=Z' && !result.metadata.hasPendingWrites);
    expect(settled.metadata.fromCache).toBe(false);

    // The server stored the offline batch as one commit: both documents carry its time.
    const answer = await fetch(`${test.server.address}/v1/store/query`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${await cloud.auth.getIdToken()}` },
      body: JSON.stringify({ collection: 'userSongs', where: ownedOrSharedWith(uid) }),
    });
    const { docs } = (await answer.json()) as { docs: Array<{ id: string; data: { title: string }; updateTime: string }> };
    expect(docs.map((doc) => `${doc.id.split(':')[1]}=${doc.data.title}`)).toEqual(['x=X2', 'z=Z']);
    expect(docs[0].updateTime).toBe(docs[1].updateTime);
  });

  it('brings a client that was away up to date: no lost, stale or doubled documents', async () => {
    const device = newDevice();
    const { cloud, uid } = await signedUp(device);
    await cloud.store.writeBatch(
      ['keep', 'change', 'drop'].map((name) => ({ type: 'set', path: `userSongs/${uid}:${name}`, data: { userId: uid, title: name } })),
    );
    const first = collector<QuerySnapshot>();
    cloud.store.addCollectionListener('userSongs', ownedOrSharedWith(uid), first);
    await first.until((result) => synced(result) && result.docs.length === 3);
    await closeCloud(cloud);

    // Meanwhile, on another device of the same user.
    const elsewhere = open();
    await elsewhere.auth.signIn((cloud.auth.currentUser?.email ?? '') as string, 'secret1');
    await elsewhere.store.writeBatch([
      { type: 'update', path: `userSongs/${uid}:change`, data: { title: 'changed' } },
      { type: 'delete', path: `userSongs/${uid}:drop` },
      { type: 'set', path: `userSongs/${uid}:new`, data: { userId: uid, title: 'new' } },
    ]);

    const back = open(device);
    const listener = collector<QuerySnapshot>();
    back.store.addCollectionListener('userSongs', ownedOrSharedWith(uid), listener);
    expect(titles(await listener.until(() => true))).toEqual(['change=change', 'drop=drop', 'keep=keep']);
    const current = await listener.until(synced);
    expect(titles(current)).toEqual(['change=changed', 'keep=keep', 'new=new']);
    expect(new Set(current.docs.map((doc) => doc.id)).size).toBe(current.docs.length);
  });

  it('reconciles a live listener whose connection was cut while another device changed the library', async () => {
    let reachable = true;
    const sockets: WebSocketLike[] = [];
    const socket = (url: string) => {
      if (!reachable) return unreachableSocket();
      const opened = realSocket(url);
      sockets.push(opened);
      return opened;
    };
    const email = newEmail();
    const cloud = test.open(newDevice(), socket);
    const { uid } = await cloud.auth.signUp(email, 'secret1');
    await cloud.store.writeBatch(
      ['keep', 'change', 'drop'].map((name) => ({ type: 'set', path: `userSongs/${uid}:${name}`, data: { userId: uid, title: name } })),
    );
    const listener = collector<QuerySnapshot>();
    cloud.store.addCollectionListener('userSongs', ownedOrSharedWith(uid), listener);
    await listener.until((result) => synced(result) && result.docs.length === 3);

    reachable = false;
    sockets.at(-1)?.close();
    await listener.latest((result) => result.metadata.fromCache);

    const elsewhere = open();
    await elsewhere.auth.signIn(email, 'secret1');
    await elsewhere.store.writeBatch([
      { type: 'update', path: `userSongs/${uid}:change`, data: { title: 'changed' } },
      { type: 'delete', path: `userSongs/${uid}:drop` },
      { type: 'set', path: `userSongs/${uid}:new`, data: { userId: uid, title: 'new' } },
    ]);
    reachable = true;
    const current = await listener.latest(synced);
    expect(titles(current)).toEqual(['change=changed', 'keep=keep', 'new=new']);
    expect(new Set(current.docs.map((doc) => doc.id)).size).toBe(current.docs.length);
  });
});
