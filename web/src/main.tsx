import '@mantine/core/styles.css';
import './app/theme/fonts.css';
import { StrictMode, Suspense } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './app/App';
import { boot } from './app/boot/boot';
import { ThemeProvider } from './app/theme/ThemeProvider';
import { ErrorBoundary } from './app/ui/ErrorBoundary';
import { loadSheetEngine } from './sheet';

boot();
try {
  await loadSheetEngine();
} catch (error) {
  console.error('Failed to load the song engine:', error);
}

// The theme sits outside the root error boundary so that its error dialog can be drawn.
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <ThemeProvider>
      <Suspense fallback={null}>
        <ErrorBoundary onError={(error, errorInfo) => console.error('App Error:', error, errorInfo)}>
          <App />
        </ErrorBoundary>
      </Suspense>
    </ThemeProvider>
  </StrictMode>,
);
