// The JavaScript half of the song-engine benchmark, run in Node after bundling with the
// interface's own wrapper (bench/sheet/run.sh): the WebAssembly engine as the interface uses it,
// and chordsheetjs on the same corpus for comparison. Reads the corpus and the native figures
// written by sheet-native-bench, and prints the whole table.
//
// usage: node sheet-js-bench.mjs CORPUS NATIVE_FIGURES_JSON

import { readFileSync } from 'node:fs';
import { ChordProFormatter, ChordProParser } from 'chordsheetjs';
import { loadSheetEngine, parseSheet, transposeSongText } from '../../web/src/sheet/index.ts';
import { decodeHandOver } from '../../web/src/sheet/handOver.ts';
import { callSheetEngine } from '../../web/src/sheet/sheetEngine.ts';

const [corpusPath, nativePath] = process.argv.slice(2);
const songs = readFileSync(corpusPath, 'utf8').split('\x1e').filter((song) => song.length > 0);
const bytes = songs.reduce((total, song) => total + Buffer.byteLength(song, 'utf8'), 0);
const native = JSON.parse(readFileSync(nativePath, 'utf8'));

function cpuSeconds() {
  const { user, system } = process.cpuUsage();
  return (user + system) / 1e6;
}

// Best pass over the corpus in MB per processor second (the machine is shared, so wall time
// would measure the load too): at least `minPasses` and `seconds`, at most 30 passes. `work`
// gets the pass number and a song.
function throughput(work, { minPasses = 3, seconds = 1.5 } = {}) {
  let best = Infinity;
  let sink = 0;
  const start = cpuSeconds();
  for (let pass = 0; pass < 30; pass += 1) {
    const begin = cpuSeconds();
    for (const song of songs) sink += work(pass, song);
    const end = cpuSeconds();
    best = Math.min(best, end - begin);
    if (pass + 1 >= minPasses && end - start > seconds) break;
  }
  if (Number.isNaN(sink)) throw new Error('unreachable');
  return bytes / best / 1e6;
}

await loadSheetEngine();

const engineParse = throughput(
  (_pass, song) => callSheetEngine(song, (engine, length) => engine._sheet_parse(length, 0), decodeHandOver).blocks.length,
);
// The wrapper's memo answers repeated texts: its cost is the MD5 key over the whole text.
for (const song of songs) parseSheet(song);
const memoHit = throughput((_pass, song) => parseSheet(song).blocks.length);
const engineTranspose = throughput((_pass, song) => transposeSongText(song, 2).length);

const parser = new ChordProParser();
const formatter = new ChordProFormatter();
const jsParse = throughput((_pass, song) => parser.parse(song).lines.length, { minPasses: 2, seconds: 3 });
const jsTranspose = throughput((_pass, song) => formatter.format(parser.parse(song).transpose(2)).length, {
  minPasses: 2,
  seconds: 3,
});

const rows = [
  ['bare bracket extraction, C++ (ceiling)', native.bare],
  ['parseSheet, native', native.parse],
  ['parseSheet +2, native', native.parseTransposed],
  ['parseSheet + JSON, native', native.parseJson],
  ['parseSheet, WebAssembly + hand-over as objects', engineParse],
  ['parseSheet again, interface wrapper (MD5 key, memo hit)', memoHit],
  ['chordsheetjs parse', jsParse],
  ['transposeSongText +2, native', native.transpose],
  ['transposeSongText +2, WebAssembly', engineTranspose],
  ['chordsheetjs parse + transpose +2 + format', jsTranspose],
];
const figure = (value) => value.toFixed(value < 10 ? 2 : 1).padStart(9);
console.log(`Song engine: ${songs.length} songs, ${(bytes / 1e6).toFixed(2)} MB; MB per processor second, best pass`);
console.log(`${'work'.padEnd(58)}${'MB/s'.padStart(9)}  ${'vs chordsheetjs'.padStart(15)}`);
for (const [name, value] of rows) {
  const baseline = name.startsWith('transpose') || name.includes('transpose +2') ? jsTranspose : jsParse;
  console.log(`${name.padEnd(58)}${figure(value)}  ${`${(value / baseline).toFixed(1)}x`.padStart(15)}`);
}
const ratio = (a, b) => `${(a / b).toFixed(2)}x`;
console.log('');
console.log(`native parse / bare pass:            ${ratio(native.parse, native.bare)}  (goal 0.2x)`);
console.log(`native parse / chordsheetjs parse:   ${ratio(native.parse, jsParse)}  (goal 100x)`);
console.log(`WebAssembly parse / chordsheetjs:    ${ratio(engineParse, jsParse)}  (goal 10x)`);
console.log(`native transpose / native parse:     ${ratio(native.transpose, native.parse)}  (goal 1x or more)`);
console.log(`WebAssembly transpose / parse:       ${ratio(engineTranspose, engineParse)}  (goal 1x or more)`);
