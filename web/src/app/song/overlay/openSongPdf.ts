import { config } from '../../../config';
import { isHostPresent } from '../../../platform/hostBridge';
import { openExternal } from '../../../platform/externalLinks';

/** Address of a song's PDF on the song-export server. */
export function songPdfAddress(viewKey: string): string {
  return `${config.exportAddress}/songExport/${encodeURIComponent(viewKey)}.pdf`;
}

function openInNewWindow(address: string): void {
  window.open(address, '_blank', 'noopener,noreferrer');
}

/** Opens a song's PDF in the system browser; if the desktop host cannot, in a new window. */
export async function openSongPdf(viewKey: string): Promise<void> {
  const address = songPdfAddress(viewKey);
  if (!isHostPresent()) {
    openInNewWindow(address);
    return;
  }
  try {
    await openExternal(address);
  } catch (error) {
    console.error('Failed to open PDF:', error);
    openInNewWindow(address);
  }
}
