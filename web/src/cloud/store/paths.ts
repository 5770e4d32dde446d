/** Document paths ("collection/id") and new document ids. */

export interface DocumentAddress {
  collection: string;
  id: string;
}

/** Splits a document path into its collection and id; throws for anything else. */
export function parseDocumentPath(path: string): DocumentAddress {
  const slash = path.indexOf('/');
  const collection = path.substring(0, slash);
  const id = path.substring(slash + 1);
  if (slash <= 0 || id === '' || id.includes('/') || id === '.' || id === '..') {
    throw new TypeError(`"${path}" is not a document path (collection/id).`);
  }
  return { collection, id };
}

/** The path of a document in a collection. */
export function joinDocumentPath(collection: string, id: string): string {
  return `${collection}/${id}`;
}

const ID_ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
const ID_LENGTH = 20;

/** A new document id: 20 random characters of [A-Za-z0-9]. */
export function newDocumentId(): string {
  let id = '';
  const bytes = new Uint8Array(ID_LENGTH * 2);
  while (id.length < ID_LENGTH) {
    crypto.getRandomValues(bytes);
    for (const byte of bytes) {
      // 248 = 4 × 62: dropping larger bytes keeps every character equally likely.
      if (byte < 248 && id.length < ID_LENGTH) id += ID_ALPHABET[byte % 62];
    }
  }
  return id;
}

/** A unique text naming one commit, so that sending it again cannot apply it twice. */
export function newWriteId(): string {
  return crypto.randomUUID();
}
