import { act, fireEvent, screen } from '@testing-library/react';
import { renderWithShell, t } from '../testing/render';
import { Button } from './Button';
import { ERROR_DIALOG_RESET_DELAY_MS } from './ErrorDialog';
import { ErrorBoundary } from './ErrorBoundary';

let broken = false;
function Fragile() {
  if (broken) throw new Error('broken view');
  return <p>healthy</p>;
}

const errorIdText = () => screen.getByText(new RegExp(`^${t('errors.errorId')}:`)).textContent;

describe('ErrorBoundary', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'group').mockImplementation(() => {});
    vi.spyOn(console, 'groupEnd').mockImplementation(() => {});
  });
  afterEach(() => vi.useRealTimers());

  it('shows the error dialog with an error id and builds the view again on retry', () => {
    broken = true;
    const onError = vi.fn();
    renderWithShell(
      <ErrorBoundary onError={onError}>
        <Fragile />
      </ErrorBoundary>,
    );
    expect(screen.getByText(t('errors.unexpectedErrorOccurred'))).toBeInTheDocument();
    expect(errorIdText()).toMatch(/^Error ID: error_\d+_[0-9a-z]{1,9}$/);
    expect(onError).toHaveBeenCalledWith(expect.objectContaining({ message: 'broken view' }), expect.anything());
    expect(console.error).toHaveBeenCalledWith('ErrorBoundary caught an error:', expect.any(Error), expect.anything());

    broken = false;
    fireEvent.click(screen.getByRole('button', { name: t('errors.tryAgain') }));
    expect(screen.getByText('healthy')).toBeInTheDocument();
  });

  it('closing the dialog with Escape rebuilds the view 100 ms later; a repeated failure gets a new id', () => {
    vi.useFakeTimers();
    broken = true;
    renderWithShell(
      <ErrorBoundary>
        <Fragile />
      </ErrorBoundary>,
    );
    const firstId = errorIdText();
    fireEvent.keyDown(document.querySelector('dialog')!, { key: 'Escape' });
    act(() => vi.advanceTimersByTime(ERROR_DIALOG_RESET_DELAY_MS - 1));
    expect(screen.queryByText('healthy')).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(errorIdText()).not.toBe(firstId);
  });

  it('shows the full-page view without the dialog and a given fallback instead of either', () => {
    broken = true;
    const { unmount } = renderWithShell(
      <ErrorBoundary showModal={false}>
        <Fragile />
      </ErrorBoundary>,
    );
    expect(screen.getByRole('heading', { name: t('errors.somethingWentWrong') })).toBeInTheDocument();
    expect(document.querySelector('dialog')).toBeNull();
    unmount();

    broken = true;
    renderWithShell(
      <ErrorBoundary fallback={<p>fallback</p>}>
        <Fragile />
      </ErrorBoundary>,
    );
    expect(screen.getByText('fallback')).toBeInTheDocument();
  });

  it('starts afresh when a reset key changes', () => {
    broken = true;
    const view = (key: number) => (
      <ErrorBoundary resetKeys={[key]} fallback={<p>fallback</p>}>
        <Fragile />
      </ErrorBoundary>
    );
    const { rerender } = renderWithShell(view(1));
    expect(screen.getByText('fallback')).toBeInTheDocument();
    broken = false;
    rerender(view(2));
    expect(screen.getByText('healthy')).toBeInTheDocument();
  });
});

describe('Button', () => {
  it.each([
    ['disabled', { disabled: true }],
    ['loading', { loading: true }],
  ])('ignores clicks, Enter and Space and leaves the Tab order while %s', (_name, props) => {
    const onClick = vi.fn();
    renderWithShell(
      <Button {...props} onClick={onClick}>
        Press
      </Button>,
    );
    const button = screen.getByRole('button');
    fireEvent.click(button);
    fireEvent.keyDown(button, { key: 'Enter' });
    fireEvent.keyDown(button, { key: ' ' });
    expect(onClick).not.toHaveBeenCalled();
    expect(button).toHaveAttribute('tabindex', '-1');
  });

  it('reacts to Enter and Space once each when enabled', () => {
    const onClick = vi.fn();
    renderWithShell(<Button onClick={onClick}>Press</Button>);
    const button = screen.getByRole('button');
    fireEvent.keyDown(button, { key: 'Enter' });
    fireEvent.keyDown(button, { key: ' ' });
    expect(onClick).toHaveBeenCalledTimes(2);
  });
});
