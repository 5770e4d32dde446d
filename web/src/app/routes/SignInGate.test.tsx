import { screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { renderWithShell, t } from '../testing/render';
import { useAppStore } from '../../data/stores/appStore';
import { SignInGate } from './SignInGate';

const current = vi.hoisted(() => ({ user: null as null | { uid: string }, isLoading: false }));
vi.mock('../providers/useCurrentUser', () => ({ useCurrentUser: () => ({ ...current, sessionActive: false }) }));
vi.mock('../../accounts/signIn/SignInDialog', () => ({ SignInDialog: () => <div data-testid="sign-in-dialog" /> }));

function renderAt(path: string) {
  renderWithShell(
    <MemoryRouter initialEntries={[path]}>
      <SignInGate>
        <p>page</p>
      </SignInGate>
    </MemoryRouter>,
  );
}

describe('SignInGate', () => {
  beforeEach(() => {
    current.user = null;
    current.isLoading = false;
  });

  it.each(['/', '/settings', '/song/s1', '/desktop-authorization', '/no-such-page'])(
    'asks a visitor to sign in on %s',
    (path) => {
      renderAt(path);
      expect(screen.getByRole('heading', { name: t('welcome') })).toBeInTheDocument();
      expect(screen.getByTestId('sign-in-dialog')).toBeInTheDocument();
      expect(screen.queryByText('page')).toBeNull();
    },
  );

  it.each(['/session/band', '/export/u1:s1'])('lets a visitor open %s', (path) => {
    renderAt(path);
    expect(screen.getByText('page')).toBeInTheDocument();
    expect(screen.queryByTestId('sign-in-dialog')).toBeNull();
  });

  it('shows nothing while the user loads and mirrors the loading state into authLoading', () => {
    current.isLoading = true;
    renderAt('/');
    expect(screen.queryByText('page')).toBeNull();
    expect(screen.queryByTestId('sign-in-dialog')).toBeNull();
    expect(useAppStore.getState().authLoading).toBe(true);
  });

  it('shows the page to a signed-in user', () => {
    current.user = { uid: 'u1' };
    renderAt('/settings');
    expect(screen.getByText('page')).toBeInTheDocument();
    expect(useAppStore.getState().authLoading).toBe(false);
  });
});
