/**
 * Natural order of titles: case-insensitive after trimming outer spaces, runs of digits compared
 * by their value (Song 2 before Song 10), text beyond ASCII compared with the locale's
 * collation. Sorting keeps the previous order of equal titles.
 */

/** A title prepared for comparison. */
interface TitleKey {
  /**
   * Alternating text and digit runs, text first (possibly empty); digit runs without their
   * leading zeros.
   */
  runs: string[];
  /**
   * For an all-ASCII title: one string whose plain comparison is the natural order. Each digit
   * run becomes a marker below every printable character, a character counting its digits, and
   * the digits, so that shorter numbers sort first and a number sorts before text, as in `runs`.
   */
  flat: string | null;
}

const DIGIT_RUNS = /(\d+)/;
const ONLY_ASCII = /^[\x00-\x7f]*$/;
const NUMBER_MARKER = '\u0001';

const collators = new Map<string, Intl.Collator>();

/** The collation of a locale (the runtime's default for none), made once per locale. */
export function collatorFor(locale?: string): Intl.Collator {
  const name = locale ?? '';
  let collator = collators.get(name);
  if (!collator) {
    collator = new Intl.Collator(locale || undefined);
    collators.set(name, collator);
  }
  return collator;
}

function titleKey(title: string): TitleKey {
  const runs = title.trim().toLowerCase().split(DIGIT_RUNS);
  for (let index = 1; index < runs.length; index += 2) runs[index] = runs[index].replace(/^0+/, '');
  if (!ONLY_ASCII.test(title)) return { runs, flat: null };
  let flat = '';
  for (let index = 0; index < runs.length; index++) {
    flat += index % 2 === 0 ? runs[index] : NUMBER_MARKER + String.fromCharCode(runs[index].length + 1) + runs[index];
  }
  return { runs, flat };
}

/** Keys of titles seen recently: titles rarely change between two lists of the same library. */
const keyCache = new Map<string, TitleKey>();
const KEY_CACHE_LIMIT = 100_000;

function cachedTitleKey(title: string): TitleKey {
  let key = keyCache.get(title);
  if (!key) {
    if (keyCache.size >= KEY_CACHE_LIMIT) keyCache.clear();
    key = titleKey(title);
    keyCache.set(title, key);
  }
  return key;
}

function compareDigitRuns(a: string, b: string): number {
  if (a.length !== b.length) return a.length - b.length;
  return a < b ? -1 : a > b ? 1 : 0;
}

function compareTextRuns(a: string, b: string, collator: Intl.Collator): number {
  if (a === b) return 0;
  if (ONLY_ASCII.test(a) && ONLY_ASCII.test(b)) return a < b ? -1 : 1;
  return collator.compare(a, b);
}

function compareKeys(a: TitleKey, b: TitleKey, collator: Intl.Collator): number {
  if (a.flat !== null && b.flat !== null) return a.flat < b.flat ? -1 : a.flat > b.flat ? 1 : 0;
  const shared = Math.min(a.runs.length, b.runs.length);
  for (let index = 0; index < shared; index++) {
    // split() with a capture group puts digit runs at the odd positions of both keys.
    const order =
      index % 2 === 1
        ? compareDigitRuns(a.runs[index], b.runs[index])
        : compareTextRuns(a.runs[index], b.runs[index], collator);
    if (order !== 0) return order;
  }
  return a.runs.length - b.runs.length;
}

/** Compares two titles in natural order. */
export function compareTitlesNaturally(a: string, b: string, collator: Intl.Collator = collatorFor()): number {
  return compareKeys(cachedTitleKey(a), cachedTitleKey(b), collator);
}

/** A new list sorted by `titleOf` in natural order; equal titles keep their previous order. */
export function sortNaturally<Item>(
  items: readonly Item[],
  titleOf: (item: Item) => string,
  collator: Intl.Collator = collatorFor(),
): Item[] {
  // Each title is prepared once, not at every comparison: this sort runs over the whole library.
  const keyed = items.map((item) => ({ item, key: cachedTitleKey(titleOf(item)) }));
  keyed.sort((a, b) => compareKeys(a.key, b.key, collator));
  return keyed.map(({ item }) => item);
}
