import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { useLocation } from 'react-router';
import { RealtimeContext } from '../../data/realtime/realtimeContext';
import { RealtimeService } from '../../data/realtime/realtimeService';
import { SubscriptionLifecycle } from '../../data/realtime/subscriptionLifecycle';
import { useAuthContext } from './authContext';
import { useCurrentUser } from './useCurrentUser';

/**
 * Owns the one `RealtimeService` and keeps the live subscriptions in step with the signed-in
 * user and the route path, once the first sign-in state is known.
 */
export function RealtimeProvider({ children }: { children: ReactNode }) {
  const queryClient = useQueryClient();
  const [realtimeService] = useState(() => new RealtimeService(queryClient));
  const [lifecycle] = useState(() => new SubscriptionLifecycle(realtimeService, queryClient));
  const { isInitialized } = useAuthContext();
  const { user } = useCurrentUser();
  const { pathname } = useLocation();
  const userId = user?.uid ?? null;

  useEffect(() => {
    if (!isInitialized) return;
    void lifecycle.start(userId, pathname);
    return () => void lifecycle.end();
  }, [lifecycle, isInitialized, userId, pathname]);

  const value = useMemo(() => ({ realtimeService }), [realtimeService]);
  return <RealtimeContext.Provider value={value}>{children}</RealtimeContext.Provider>;
}
