import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { renderWithShell, t } from '../../app/testing/render';
import { useNoticeStore } from '../../app/notices/noticeStore';
import { useAppStore } from '../../data/stores/appStore';
import { PASSWORD_FOCUS_DELAY_MS } from './AuthSteps';
import { MultistepAuthFlow } from './MultistepAuthFlow';
import type { AuthOperations } from './useAuthFlow';

function fakeOperations(overrides: Partial<AuthOperations> = {}): AuthOperations {
  return {
    checkEmail: vi.fn(async () => ({ exists: false, providers: [] })),
    signIn: vi.fn(async () => undefined),
    register: vi.fn(async () => undefined),
    sendPasswordReset: vi.fn(async () => undefined),
    socialSignIn: vi.fn(async () => undefined),
    ...overrides,
  };
}

function renderFlow(operations: AuthOperations) {
  const onSuccess = vi.fn();
  renderWithShell(<MultistepAuthFlow operations={operations} onSuccess={onSuccess} />);
  return onSuccess;
}

const step = () => document.querySelector('[data-auth-step]')!.getAttribute('data-auth-step');
const alertText = () => screen.queryByRole('alert')?.textContent ?? null;
const type = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });

async function enterEmail(address = 'ann@example.org') {
  type(t('auth.email'), address);
  fireEvent.click(screen.getByRole('button', { name: t('auth.continue') }));
  await waitFor(() => expect(step()).not.toBe('email'));
}

describe('MultistepAuthFlow', () => {
  beforeEach(() => {
    useAppStore.setState({ networkOnline: true });
    useNoticeStore.setState({ visible: [], waiting: [] });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });

  it('asks for an e-mail address before checking it', async () => {
    const operations = fakeOperations();
    renderFlow(operations);
    fireEvent.click(screen.getByRole('button', { name: t('auth.continue') }));
    await waitFor(() => expect(alertText()).toBe('Enter your email'));
    expect(operations.checkEmail).not.toHaveBeenCalled();
  });

  it.each([
    ['an unknown address', { exists: false, providers: [] }, 'register'],
    ['a password account', { exists: true, providers: ['password'] }, 'login'],
    ['a password and Google account', { exists: true, providers: ['google.com', 'password'] }, 'login'],
    ['a Google-only account', { exists: true, providers: ['google.com'] }, 'social'],
    ['an account with other providers', { exists: true, providers: ['github.com'] }, 'login'],
  ])('continues %s on the %s step', async (_name, result, expected) => {
    renderFlow(fakeOperations({ checkEmail: vi.fn(async () => result) }));
    await enterEmail();
    expect(step()).toBe(expected);
  });

  it('offers only the Google button to a Google-only account', async () => {
    renderFlow(fakeOperations({ checkEmail: vi.fn(async () => ({ exists: true, providers: ['google.com'] })) }));
    await enterEmail();
    expect(screen.getByRole('button', { name: t('auth.continueWithGoogle') })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: t('auth.continueWithApple') })).toBeNull();
  });

  it('shows the generic error when the check gives no answer', async () => {
    renderFlow(fakeOperations({ checkEmail: vi.fn(async () => null) }));
    type(t('auth.email'), 'ann@example.org');
    fireEvent.click(screen.getByRole('button', { name: t('auth.continue') }));
    await waitFor(() => expect(alertText()).toBe('An error occurred. Please try again.'));
    expect(step()).toBe('email');
  });

  describe('registration checks, in order', () => {
    it.each([
      ['empty confirmation', { password: 'secret', confirmation: '', agree: true }, 'auth.fillAllFields'],
      ['terms unticked (before mismatched passwords)', { password: 'secret1', confirmation: 'other', agree: false }, 'auth.agreeToTerms'],
      ['a 5-character password', { password: 'short', confirmation: 'short', agree: true }, 'auth.passwordTooShort'],
      ['different confirmation', { password: 'secret1', confirmation: 'secret2', agree: true }, 'auth.passwordsDoNotMatch'],
    ])('refuses %s before any call', async (_name, input, key) => {
      const operations = fakeOperations();
      renderFlow(operations);
      await enterEmail();
      type(t('auth.password'), input.password);
      type(t('auth.confirmPassword'), input.confirmation);
      if (input.agree) fireEvent.click(screen.getByRole('checkbox'));
      fireEvent.click(screen.getByRole('button', { name: t('auth.createAccount') }));
      await waitFor(() => expect(alertText()).toBe(t(key)));
      expect(operations.register).not.toHaveBeenCalled();
    });

    it('sends a 6-character password and reports success', async () => {
      const operations = fakeOperations();
      const onSuccess = renderFlow(operations);
      await enterEmail();
      type(t('auth.password'), 'sixsix');
      type(t('auth.confirmPassword'), 'sixsix');
      fireEvent.click(screen.getByRole('checkbox'));
      fireEvent.click(screen.getByRole('button', { name: t('auth.createAccount') }));
      await waitFor(() => expect(onSuccess).toHaveBeenCalled());
      expect(operations.register).toHaveBeenCalledWith('ann@example.org', 'sixsix');
      expect(useNoticeStore.getState().visible.map((n) => n.title)).toEqual(['Registration Successful']);
    });
  });

  describe('sign-in failures', () => {
    async function failSignIn(error: unknown) {
      renderFlow(
        fakeOperations({
          checkEmail: vi.fn(async () => ({ exists: true, providers: ['password'] })),
          signIn: vi.fn(async () => Promise.reject(error)),
        }),
      );
      await enterEmail();
      type(t('auth.password'), 'whatever');
      fireEvent.click(screen.getByRole('button', { name: t('auth.signIn') }));
      await waitFor(() => expect(alertText()).not.toBeNull());
      return alertText();
    }

    it.each([
      ['a translation key is translated', new Error('auth.wrongPassword'), 'Incorrect password. Try again.'],
      ['the generic key is translated', new Error('auth.genericError'), 'An error occurred. Please try again.'],
      ['another message is shown unchanged', new Error('Server on fire'), 'Server on fire'],
      ['no message gives the default', new Error(''), 'Sign in failed'],
    ])('%s', async (_name, error, expected) => {
      expect(await failSignIn(error)).toBe(expected);
    });
  });

  it('refuses to submit while offline with the offline notice and no call', async () => {
    useAppStore.setState({ networkOnline: false });
    const operations = fakeOperations();
    renderFlow(operations);
    type(t('auth.email'), 'ann@example.org');
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: t('auth.continue') }));
    });
    expect(operations.checkEmail).not.toHaveBeenCalled();
    expect(useNoticeStore.getState().visible).toMatchObject([{ title: 'You are offline', color: 'red' }]);
  });

  it('focuses the password field shortly after the step opens, unless another field was entered first', async () => {
    const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, PASSWORD_FOCUS_DELAY_MS + 50)));
    renderFlow(fakeOperations());
    await enterEmail();
    await settle();
    expect(screen.getByLabelText(t('auth.password'))).toHaveFocus();

    fireEvent.click(screen.getByRole('button', { name: t('auth.notYou') }));
    await enterEmail();
    const confirmation = screen.getByLabelText(t('auth.confirmPassword'));
    confirmation.focus();
    await settle();
    expect(confirmation).toHaveFocus();
  });

  it('"Not you?" goes back to the e-mail step keeping the address only', async () => {
    renderFlow(fakeOperations());
    await enterEmail();
    type(t('auth.password'), 'secret1');
    fireEvent.click(screen.getByRole('checkbox'));
    fireEvent.click(screen.getByRole('button', { name: t('auth.notYou') }));
    expect(step()).toBe('email');
    expect(screen.getByLabelText(t('auth.email'))).toHaveValue('ann@example.org');
    await enterEmail();
    expect(screen.getByLabelText(t('auth.password'))).toHaveValue('');
    expect(screen.getByRole('checkbox')).toHaveAttribute('aria-checked', 'false');
  });
});
