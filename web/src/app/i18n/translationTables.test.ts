import { readFileSync } from 'node:fs';
import path from 'node:path';
import { toInterfaceLanguage } from './language';

type Table = { [member: string]: string | Table };

function loadTable(language: string): Table {
  const file = path.resolve(__dirname, '../../../public/locales', language, 'translation.json');
  return JSON.parse(readFileSync(file, 'utf8')) as Table;
}

function flatten(table: Table, prefix = ''): Map<string, string> {
  const entries = new Map<string, string>();
  for (const [member, value] of Object.entries(table)) {
    const key = prefix + member;
    if (typeof value === 'string') entries.set(key, value);
    else flatten(value, `${key}.`).forEach((text, nested) => entries.set(nested, text));
  }
  return entries;
}

const placeholders = (text: string) => [...text.matchAll(/\{\{(\w+)\}\}/g)].map((m) => m[1]).sort();

describe('translation tables', () => {
  const english = flatten(loadTable('en'));
  const czech = flatten(loadTable('cs'));

  it('hold exactly the same keys in English and Czech', () => {
    expect([...czech.keys()].sort()).toEqual([...english.keys()].sort());
  });

  it('give every key a non-empty text with the same placeholders in both languages', () => {
    for (const [key, text] of english) {
      expect(text.trim(), key).not.toBe('');
      expect(czech.get(key)?.trim(), key).not.toBe('');
      expect(placeholders(czech.get(key) ?? ''), key).toEqual(placeholders(text));
    }
  });

  it('quote the texts other parts of the interface depend on', () => {
    expect(english.get('auth.wrongPassword')).toBe('Incorrect password. Try again.');
    expect(english.get('network.weAreOffline')).toBe(
      'You are currently offline. Without internet connection, you cannot use this function. Please check your connection and try again.',
    );
    expect(english.get('auth.openBrowserToLogin')).toBe('Open Browser to Login');
  });
});

describe('toInterfaceLanguage', () => {
  it.each([
    ['cs', 'cs'],
    ['cs-CZ', 'cs'],
    ['CZ', 'cs'],
    ['czech', 'cs'],
    ['sk-SK', 'cs'],
    ['slovak', 'cs'],
    ['de-DE', 'en'],
    ['en-US', 'en'],
    ['', 'en'],
    [undefined, 'en'],
  ])('maps %s to %s', (detected, expected) => {
    expect(toInterfaceLanguage(detected)).toBe(expected);
  });
});
