import {
  closestCenter,
  DndContext,
  MouseSensor,
  TouchSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
  type Modifier,
} from '@dnd-kit/core';
import { SortableContext, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import type { SongRecord } from '../../data/model/types';
import { LibrarySongRow, type RowContext } from './LibrarySongRow';

/** A touch starts a drag after resting this long on a row without moving further than the tolerance. */
export const TOUCH_DRAG_DELAY_MS = 300;
/** Movement allowed during the touch delay; with a mouse, the movement that starts a drag. */
export const DRAG_DISTANCE_PX = 10;
/** Other rows make room with this animation. */
const MAKE_ROOM = { duration: 200, easing: 'ease-in-out' };

/** Keeps a dragged row on its vertical line. */
const verticalOnly: Modifier = ({ transform }) => ({ ...transform, x: 0 });

export interface DraggableSongListProps {
  songs: readonly SongRecord[];
  /** The key of a row in the order map (queue key or song id). */
  keyOf: (song: SongRecord) => string;
  context: RowContext;
  /** Called when a row is dropped on another one (or on nothing). */
  onReorder: (keys: string[], activeKey: string, overKey: string | null) => void;
}

function SortableSongRow({ song, sortKey, context }: { song: SongRecord; sortKey: string; context: RowContext }) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({
    id: sortKey,
    transition: MAKE_ROOM,
  });
  return (
    <LibrarySongRow
      ref={setNodeRef}
      song={song}
      context={context}
      dragging={isDragging}
      style={{ transform: CSS.Translate.toString(transform), transition }}
      {...attributes}
      {...listeners}
    />
  );
}

/** A list whose rows are reordered by dragging; it renders all rows. */
export function DraggableSongList({ songs, keyOf, context, onReorder }: DraggableSongListProps) {
  const sensors = useSensors(
    useSensor(MouseSensor, { activationConstraint: { distance: DRAG_DISTANCE_PX } }),
    useSensor(TouchSensor, { activationConstraint: { delay: TOUCH_DRAG_DELAY_MS, tolerance: DRAG_DISTANCE_PX } }),
  );
  const keys = songs.map(keyOf);
  const onDragEnd = ({ active, over }: DragEndEvent) => onReorder(keys, String(active.id), over ? String(over.id) : null);
  return (
    <DndContext sensors={sensors} collisionDetection={closestCenter} modifiers={[verticalOnly]} onDragEnd={onDragEnd}>
      <SortableContext items={keys} strategy={verticalListSortingStrategy}>
        <div data-song-list data-draggable>
          {songs.map((song, index) => (
            <SortableSongRow key={keys[index]} song={song} sortKey={keys[index]} context={context} />
          ))}
        </div>
      </SortableContext>
    </DndContext>
  );
}
