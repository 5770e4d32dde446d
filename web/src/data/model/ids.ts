/** The document id of a song: the owner's user id, a colon and the song id. */
export function songDocumentId(userId: string, songId: string): string {
  return `${userId}:${songId}`;
}

/** Nine base-36 characters: the digits after "0." of a random fraction written in base 36. */
function randomBase36Piece(): string {
  // A fraction such as 0.5 has fewer than nine digits in base 36; draw again then, so that
  // every id has its full length.
  for (;;) {
    const piece = Math.random().toString(36).substring(2, 11);
    if (piece.length === 9) return piece;
  }
}

/** A fresh 18-character song id for a song created in this program. */
export function newSongId(): string {
  return randomBase36Piece() + randomBase36Piece();
}

/**
 * The owner of a song given by its document id: the part before the first colon, or the whole
 * id when it has no colon.
 */
export function ownerOfSongDocumentId(documentId: string): string {
  const colon = documentId.indexOf(':');
  return colon < 0 ? documentId : documentId.substring(0, colon);
}
