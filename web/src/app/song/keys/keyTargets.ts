/**
 * True for key events aimed at text entry (an input, a text area or an editable element),
 * which the page's key bindings leave alone.
 */
export function isTextEntryTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' || target.contentEditable === 'true';
}

/** True for events aimed inside an open dialog, whose keys belong to the dialog. */
export function isInsideDialog(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest('dialog[open]') !== null;
}
