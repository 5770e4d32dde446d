/** The cloud document model: collections, ids, times and record readers. */
export * from './collections';
export * from './ids';
export * from './time';
export * from './records';
export * from './authorKey';
export type * from './types';
