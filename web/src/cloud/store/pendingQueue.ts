/**
 * The commits made on this device and not yet confirmed by the server, in the order they were
 * made, kept in IndexedDB so that they survive a restart and are shared by every window.
 */
import type { LocalDatabase, StoredCommit } from './localDatabase';
import { parseDocumentPath } from './paths';
import type { WireWrite } from './wire';

export type PendingCommit = StoredCommit;

export class PendingQueue {
  private commits: PendingCommit[] = [];
  private readonly byPath = new Map<string, PendingCommit[]>();
  private readonly stored = new Map<string, Promise<void>>();

  constructor(private readonly database: LocalDatabase) {}

  /** Takes in the commits stored in IndexedDB (by this or an earlier run, or another window). */
  async load(): Promise<void> {
    let commits: StoredCommit[];
    try {
      commits = await this.database.commits();
    } catch (error) {
      console.warn('Reading the queue of unsent writes failed:', error);
      return;
    }
    for (const commit of commits) this.adopt(commit);
  }

  /** Appends a new commit and starts storing it. */
  add(uid: string | null, writeId: string, writes: WireWrite[]): PendingCommit {
    const commit: PendingCommit = { writeId, uid, writes };
    this.insert(commit, this.commits.length);
    this.stored.set(
      writeId,
      this.database.addCommit({ writeId, uid, writes }).then(
        (seq) => {
          commit.seq = seq;
        },
        (error) => {
          // The write still goes out while this window lives; only a restart would lose it.
          console.warn('Storing an unsent write on the device failed:', error);
        },
      ),
    );
    return commit;
  }

  /** Takes in a commit another window stored (known by its position); a known one is ignored. */
  adopt(commit: StoredCommit): boolean {
    if (this.find(commit.writeId) || commit.seq === undefined) return false;
    const seq = commit.seq;
    const at = this.commits.findIndex((other) => other.seq === undefined || other.seq > seq);
    this.insert({ ...commit }, at < 0 ? this.commits.length : at);
    this.stored.set(commit.writeId, Promise.resolve());
    return true;
  }

  /** Removes a settled commit from memory and from IndexedDB. */
  remove(writeId: string): PendingCommit | undefined {
    const commit = this.find(writeId);
    if (!commit) return undefined;
    this.commits = this.commits.filter((other) => other !== commit);
    for (const write of commit.writes) {
      const remaining = (this.byPath.get(write.path) ?? []).filter((other) => other !== commit);
      if (remaining.length) this.byPath.set(write.path, remaining);
      else this.byPath.delete(write.path);
    }
    const stored = this.stored.get(writeId) ?? Promise.resolve();
    this.stored.delete(writeId);
    void stored
      .then(() => (commit.seq === undefined ? undefined : this.database.removeCommit(commit.seq)))
      .catch((error) => console.warn('Removing a sent write from the device failed:', error));
    return commit;
  }

  find(writeId: string): PendingCommit | undefined {
    return this.commits.find((commit) => commit.writeId === writeId);
  }

  /** The position a commit got in IndexedDB, once it is stored (undefined if storing failed). */
  async storedSeq(writeId: string): Promise<number | undefined> {
    await this.stored.get(writeId);
    return this.find(writeId)?.seq;
  }

  /** The commits of one user, in order. */
  commitsOf(uid: string | null): PendingCommit[] {
    return this.commits.filter((commit) => commit.uid === uid);
  }

  /** The writes of one user touching a path, in the order they were made. */
  writesTo(path: string, uid: string | null): WireWrite[] {
    const writes: WireWrite[] = [];
    for (const commit of this.byPath.get(path) ?? []) {
      if (commit.uid !== uid) continue;
      for (const write of commit.writes) if (write.path === path) writes.push(write);
    }
    return writes;
  }

  /** The paths in a collection that a user's commits write. */
  pathsIn(collection: string, uid: string | null): string[] {
    const paths: string[] = [];
    for (const [path, commits] of this.byPath) {
      if (parseDocumentPath(path).collection === collection && commits.some((commit) => commit.uid === uid)) {
        paths.push(path);
      }
    }
    return paths;
  }

  private insert(commit: PendingCommit, at: number): void {
    this.commits.splice(at, 0, commit);
    for (const path of new Set(commit.writes.map((write) => write.path))) {
      const commits = this.byPath.get(path) ?? [];
      commits.push(commit);
      commits.sort((a, b) => this.commits.indexOf(a) - this.commits.indexOf(b));
      this.byPath.set(path, commits);
    }
  }
}
