import { Outlet, Route, Routes } from 'react-router';
import { DesktopAuthorizationPage } from '../../accounts/desktop/DesktopAuthorizationPage';
import { AppFrame } from '../frame/AppFrame';
import { HomePage } from '../frame/HomePage';
import { PlainFrame } from '../frame/PlainFrame';
import { ExportPage } from '../song/export/ExportPage';
import { SongPage } from '../song/SongPage';
import { SessionPage, SettingsPage } from './placeholderPages';

function AppFrameLayout() {
  return (
    <AppFrame>
      <Outlet />
    </AppFrame>
  );
}

function PlainFrameLayout() {
  return (
    <PlainFrame>
      <Outlet />
    </PlainFrame>
  );
}

/** The route table. There is no catch-all: an unknown path shows nothing. */
export function AppRoutes() {
  return (
    <Routes>
      <Route element={<AppFrameLayout />}>
        <Route path="/" element={<HomePage />} />
        <Route path="/song/:id" element={<SongPage />} />
        <Route path="/settings" element={<SettingsPage />} />
        <Route path="/desktop-authorization" element={<DesktopAuthorizationPage />} />
      </Route>
      <Route element={<PlainFrameLayout />}>
        <Route path="/session/:sessionName" element={<SessionPage />} />
        <Route path="/export/:id" element={<ExportPage />} />
      </Route>
    </Routes>
  );
}
