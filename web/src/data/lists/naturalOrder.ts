/**
 * Natural order of titles: case-insensitive after trimming outer spaces, runs of digits compared
 * by their value (Song 2 before Song 10), text beyond ASCII compared with the locale's
 * collation. Sorting keeps the previous order of equal titles.
 */

/** A title split into alternating text and digit runs, text first (possibly empty). */
type TitleKey = string[];

const DIGIT_RUNS = /(\d+)/;
const ONLY_ASCII = /^[\x00-\x7f]*$/;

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
  return title.trim().toLowerCase().split(DIGIT_RUNS);
}

function compareDigitRuns(a: string, b: string): number {
  const valueA = a.replace(/^0+/, '');
  const valueB = b.replace(/^0+/, '');
  if (valueA.length !== valueB.length) return valueA.length - valueB.length;
  return valueA < valueB ? -1 : valueA > valueB ? 1 : 0;
}

function compareTextRuns(a: string, b: string, collator: Intl.Collator): number {
  if (a === b) return 0;
  if (ONLY_ASCII.test(a) && ONLY_ASCII.test(b)) return a < b ? -1 : 1;
  return collator.compare(a, b);
}

function compareKeys(a: TitleKey, b: TitleKey, collator: Intl.Collator): number {
  const shared = Math.min(a.length, b.length);
  for (let index = 0; index < shared; index++) {
    // split() with a capture group puts digit runs at the odd positions of both keys.
    const order =
      index % 2 === 1 ? compareDigitRuns(a[index], b[index]) : compareTextRuns(a[index], b[index], collator);
    if (order !== 0) return order;
  }
  return a.length - b.length;
}

/** Compares two titles in natural order. */
export function compareTitlesNaturally(a: string, b: string, collator: Intl.Collator = collatorFor()): number {
  return compareKeys(titleKey(a), titleKey(b), collator);
}

/** A new list sorted by `titleOf` in natural order; equal titles keep their previous order. */
export function sortNaturally<Item>(
  items: readonly Item[],
  titleOf: (item: Item) => string,
  collator: Intl.Collator = collatorFor(),
): Item[] {
  // Each title is split once, not at every comparison: this sort runs over the whole library.
  const keyed = items.map((item) => ({ item, key: titleKey(titleOf(item)) }));
  keyed.sort((a, b) => compareKeys(a.key, b.key, collator));
  return keyed.map(({ item }) => item);
}
