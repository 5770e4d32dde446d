/** How pages reach the one `RealtimeService`: the context property `realtimeService`. */
import { createContext, useContext } from 'react';
import type { RealtimeService } from './realtimeService';

export interface RealtimeContextValue {
  realtimeService: RealtimeService;
}

export const RealtimeContext = createContext<RealtimeContextValue | null>(null);

export function useRealtimeService(): RealtimeContextValue {
  const value = useContext(RealtimeContext);
  if (!value) throw new Error('useRealtimeService must be used within a RealtimeProvider');
  return value;
}
