/**
 * Reordering by dragging, for the queue and for the songs of an own playlist. Order keys are
 * spaced 1000 apart when assigned fresh; a dropped row takes the midpoint between the target and
 * its neighbour, and the whole list is renumbered only when keys crowd together.
 */

/** Fresh orders are this far apart. */
export const ORDER_SPACING = 1000;
/** Neighbouring orders closer than this are renumbered at the next drop. */
export const CROWDED_BELOW = 10;

/** Key (queue key or song id) to order. */
export type OrderMap = Readonly<Record<string, number | undefined>>;

export interface KeyOrder {
  key: string;
  order: number;
}

/** What a drop writes: nothing, one new order, or new orders for the whole list. */
export type ReorderPlan =
  | { kind: 'none' }
  | { kind: 'move'; key: string; order: number }
  | { kind: 'renumber'; orders: KeyOrder[] };

const orderOf = (orders: OrderMap, key: string | undefined) => (key === undefined ? 0 : orders[key] ?? 0);

/** The list with the item at `from` moved to `to`. */
export function moveItem<Item>(items: readonly Item[], from: number, to: number): Item[] {
  const moved = [...items];
  const [item] = moved.splice(from, 1);
  moved.splice(to, 0, item);
  return moved;
}

/**
 * The writes for dropping the row `activeKey` onto the row `overKey` of the displayed list
 * `keys`, whose orders are in `orders`.
 */
export function planReorder(keys: readonly string[], orders: OrderMap, activeKey: string, overKey: string | null): ReorderPlan {
  if (overKey === null || overKey === activeKey) return { kind: 'none' };
  const from = keys.indexOf(activeKey);
  const to = keys.indexOf(overKey);
  if (from < 0 || to < 0) return { kind: 'none' };

  const targetOrder = orderOf(orders, overKey) || ORDER_SPACING;
  const orderBeforeTarget = orderOf(orders, keys[to - 1]);
  if (Math.abs(targetOrder - orderBeforeTarget) < CROWDED_BELOW) {
    return {
      kind: 'renumber',
      orders: moveItem(keys, from, to).map((key, index) => ({ key, order: (index + 1) * ORDER_SPACING })),
    };
  }

  let order: number;
  if (to === 0) order = Math.max(targetOrder - ORDER_SPACING, 0);
  else if (to === keys.length - 1) order = targetOrder + ORDER_SPACING;
  else {
    // The neighbour on the far side of the target: after it when moving down, before it when up.
    const neighbourOrder = orderOf(orders, keys[to > from ? to + 1 : to - 1]);
    order = Math.trunc(neighbourOrder + (targetOrder - neighbourOrder) / 2);
  }
  return { kind: 'move', key: activeKey, order };
}

/** The orders after a plan is applied. */
export function applyPlan(orders: OrderMap, plan: ReorderPlan): Record<string, number | undefined> {
  switch (plan.kind) {
    case 'none':
      return { ...orders };
    case 'move':
      return { ...orders, [plan.key]: plan.order };
    case 'renumber':
      return { ...orders, ...Object.fromEntries(plan.orders.map(({ key, order }) => [key, order])) };
  }
}
