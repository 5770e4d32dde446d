import { create } from 'zustand';

/** Colours in use: green for success, red for failure or offline, blue for information. */
export type NoticeColor = 'green' | 'red' | 'blue';

/** A notice as the caller gives it; title and message are already translated. */
export interface NoticeInput {
  title: string;
  message?: string;
  color: NoticeColor;
}

/** A notice with its identity. */
export interface Notice extends NoticeInput {
  id: number;
}

/** At most this many notices are on screen; further ones wait their turn. */
export const MAX_VISIBLE_NOTICES = 5;
/** Each visible notice closes by itself after this long. */
export const NOTICE_DURATION_MS = 4000;

interface NoticeState {
  visible: Notice[];
  waiting: Notice[];
  add: (notice: NoticeInput) => number;
  close: (id: number) => void;
}

let nextId = 1;

/** The queue of notices: visible ones (at most five) and the ones waiting. */
export const useNoticeStore = create<NoticeState>()((set) => ({
  visible: [],
  waiting: [],
  add: (input) => {
    const notice = { ...input, id: nextId++ };
    set((state) =>
      state.visible.length < MAX_VISIBLE_NOTICES
        ? { visible: [...state.visible, notice] }
        : { waiting: [...state.waiting, notice] },
    );
    return notice.id;
  },
  close: (id) =>
    set((state) => {
      const visible = state.visible.filter((notice) => notice.id !== id);
      const waiting = state.waiting.filter((notice) => notice.id !== id);
      while (visible.length < MAX_VISIBLE_NOTICES && waiting.length > 0) visible.push(waiting.shift()!);
      return { visible, waiting };
    }),
}));

const NOTICE_LAYER_ID = 'notifications';

/** Raises the notice layer into the top layer so notices stay above open modal dialogs. */
function raiseNoticeLayer(): void {
  const layer = document.getElementById(NOTICE_LAYER_ID);
  if (!layer) return;
  try {
    if (layer.matches(':popover-open')) layer.hidePopover();
    layer.showPopover();
  } catch (error) {
    console.warn('Failed to show notifications popover:', error);
  }
}

/** Shows a notice at the bottom centre; it closes after 4 s or by its close button. */
export function show(notice: NoticeInput): number {
  raiseNoticeLayer();
  return useNoticeStore.getState().add(notice);
}

/** The notice operations, for callers that prefer an object. */
export const notices = { show };
