import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { deflateSync } from 'node:zlib';

/** A virtual X display whose frame buffer can be saved as a PNG screenshot. */
export interface VirtualDisplay {
  display: string;
  screenshot: (file: string) => void;
  stop: () => void;
}

/** Starts Xvfb on a free display number, keeping its frame buffer in a file. */
export async function startXvfb(width = 1280, height = 900): Promise<VirtualDisplay> {
  const frameDir = mkdtempSync(path.join(tmpdir(), 'zorvane-xvfb-'));
  const server: ChildProcess = spawn(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-fbdir', frameDir, '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] },
  );
  const number = await new Promise<string>((resolve, reject) => {
    let text = '';
    server.stdio[3]!.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    server.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
  return {
    display: `:${number}`,
    screenshot: (file) => writeFileSync(file, xwdToPng(readFileSync(path.join(frameDir, 'Xvfb_screen0')))),
    stop: () => {
      server.kill();
      rmSync(frameDir, { recursive: true, force: true });
    },
  };
}

/** Converts Xvfb's 32-bit XWD frame buffer into a PNG file's bytes. */
function xwdToPng(xwd: Buffer): Buffer {
  const bigEndian = xwd.readUInt32BE(4) === 7;
  const field = (index: number) => (bigEndian ? xwd.readUInt32BE(index * 4) : xwd.readUInt32LE(index * 4));
  const [headerSize, width, height, byteOrder, bytesPerLine, colours] = [field(0), field(4), field(5), field(7), field(12), field(19)];
  const start = headerSize + colours * 12;
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    rows[y * (width * 3 + 1)] = 0;
    for (let x = 0; x < width; x++) {
      const pixel = byteOrder === 0 ? xwd.readUInt32LE(start + y * bytesPerLine + x * 4) : xwd.readUInt32BE(start + y * bytesPerLine + x * 4);
      const out = y * (width * 3 + 1) + 1 + x * 3;
      rows[out] = (pixel >> 16) & 0xff;
      rows[out + 1] = (pixel >> 8) & 0xff;
      rows[out + 2] = pixel & 0xff;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk('IHDR', header),
    pngChunk('IDAT', deflateSync(rows)),
    pngChunk('IEND', Buffer.alloc(0)),
  ]);
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: Buffer): number {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function pngChunk(type: string, data: Buffer): Buffer {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const typed = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}
