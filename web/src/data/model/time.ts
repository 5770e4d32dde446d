/**
 * Times as this program writes them (ISO 8601, UTC, milliseconds, "Z") and the reader for the
 * forms other clients of the same database have written.
 */

/** The ISO 8601 UTC form with milliseconds, for example 2025-10-30T16:42:52.068Z. */
export function toTimestampString(time: Date): string {
  return time.toISOString();
}

const TIMESTAMP_TEXT = /^Timestamp\(seconds=(\d+), nanoseconds=(\d+)\)$/;
const DIGITS = /^\d+$/;
const ISO_8601 =
  /^\d{4}-\d{2}-\d{2}(?:[T ]\d{2}:\d{2}(?::\d{2}(?:[.,]\d+)?)?(?:Z|z|[+-]\d{2}(?::?\d{2})?)?)?$/;

function invalidTime(): Date {
  return new Date(Number.NaN);
}

function fromSeconds(seconds: number): Date {
  return new Date(seconds * 1000);
}

/** An ISO 8601 text; without a zone designator it counts as local time. */
function parseIsoText(text: string): Date {
  if (!ISO_8601.test(text)) return invalidTime();
  let normalized = text.replace(' ', 'T').replace(',', '.').replace(/z$/, 'Z');
  if (!normalized.includes('T')) {
    // The built-in reader takes a date alone as UTC midnight; the rule is local time.
    normalized += 'T00:00:00';
  } else {
    // The built-in reader wants a zone offset as ±hh:mm.
    normalized = normalized.replace(/(T.*[+-]\d{2})(\d{2})?$/, (_, head: string, minutes?: string) =>
      `${head}:${minutes ?? '00'}`,
    );
  }
  return new Date(normalized);
}

function isNativeTimestamp(value: object): value is { toDate(): Date } {
  return typeof (value as { toDate?: unknown }).toDate === 'function';
}

/**
 * Reads a stored time in any of the five forms: a "Timestamp(seconds=S, nanoseconds=N)" text,
 * an object {type: "timestamp", seconds, nanoseconds} with digit texts, a native timestamp
 * (a Date, or an object with `toDate`), any other text as ISO 8601, or a number of seconds after
 * the Unix epoch. Anything else reads as null. A text that is not ISO 8601 gives an invalid
 * time, which compares as neither earlier nor later than any other.
 */
export function parseStoredTime(value: unknown): Date | null {
  if (typeof value === 'string') {
    if (value.startsWith('Timestamp(')) {
      const match = TIMESTAMP_TEXT.exec(value);
      if (match) return fromSeconds(Number(match[1]));
    }
    return parseIsoText(value);
  }
  if (typeof value === 'number') {
    return Number.isFinite(value) ? fromSeconds(value) : invalidTime();
  }
  if (value instanceof Date) return new Date(value.getTime());
  if (value !== null && typeof value === 'object') {
    const record = value as Record<string, unknown>;
    if (
      record.type === 'timestamp' &&
      typeof record.seconds === 'string' &&
      typeof record.nanoseconds === 'string' &&
      DIGITS.test(record.seconds) &&
      DIGITS.test(record.nanoseconds)
    ) {
      return fromSeconds(Number(record.seconds));
    }
    if (isNativeTimestamp(value)) {
      const time = value.toDate();
      return time instanceof Date ? time : null;
    }
  }
  return null;
}
