import { QueryClientProvider } from '@tanstack/react-query';
import { BrowserRouter } from 'react-router';
import { DeepLinkSignInListener } from '../accounts/desktop/DeepLinkSignInListener';
import { queryClient } from '../data/queryClient';
import { GlobalLoader } from './frame/GlobalLoader';
import { NetworkWatcher } from './network/NetworkWatcher';
import { NoticeLayer } from './notices/NoticeLayer';
import { AuthProvider } from './providers/AuthProvider';
import { RealtimeProvider } from './providers/RealtimeProvider';
import { VariablesQuery } from './providers/VariablesQuery';
import { AppRoutes } from './routes/AppRoutes';
import { RouteRedirects } from './routes/RouteRedirects';
import { SignInGate } from './routes/SignInGate';
import { useAppStore } from '../data/stores/appStore';
import { BOTTOM_BAR_HEIGHT } from './frame/layout';

/** The provider stack and the page block; one per page load. */
export function App() {
  const bottomBarOpen = useAppStore((state) => state.bottomBarOpen);
  return (
    <BrowserRouter>
      <QueryClientProvider client={queryClient}>
        <VariablesQuery />
        <AuthProvider>
          <RealtimeProvider>
            <NetworkWatcher />
            <DeepLinkSignInListener />
            <GlobalLoader />
            <div className="App">
              <div style={{ height: 'var(--safe-area-inset-top, 0px)' }} />
              <RouteRedirects />
              <SignInGate>
                <AppRoutes />
              </SignInGate>
            </div>
            <NoticeLayer bottomOffset={bottomBarOpen ? `${BOTTOM_BAR_HEIGHT}px` : '0px'} />
            <div style={{ position: 'fixed', bottom: 0, height: 'var(--safe-area-inset-bottom, 0px)' }} />
          </RealtimeProvider>
        </AuthProvider>
      </QueryClientProvider>
    </BrowserRouter>
  );
}
