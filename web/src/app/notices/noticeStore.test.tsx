import { act, fireEvent, screen } from '@testing-library/react';
import { renderWithShell } from '../testing/render';
import { NoticeLayer } from './NoticeLayer';
import { MAX_VISIBLE_NOTICES, NOTICE_DURATION_MS, show, useNoticeStore } from './noticeStore';

describe('notices', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    useNoticeStore.setState({ visible: [], waiting: [] });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => vi.useRealTimers());

  const shownTitles = () => screen.queryAllByRole('status', { hidden: true }).map((bar) => bar.textContent);

  it('shows at most five at once; the rest wait and follow as earlier ones close', () => {
    renderWithShell(<NoticeLayer />);
    act(() => {
      for (let i = 1; i <= 7; i++) show({ title: `n${i}`, color: 'blue' });
    });
    expect(shownTitles()).toEqual(['n1', 'n2', 'n3', 'n4', 'n5']);
    expect(useNoticeStore.getState().waiting).toHaveLength(7 - MAX_VISIBLE_NOTICES);

    fireEvent.click(screen.getAllByRole('button', { name: 'Close notice', hidden: true })[0]);
    expect(shownTitles()).toEqual(['n2', 'n3', 'n4', 'n5', 'n6']);
  });

  it('closes each notice by itself after four seconds', () => {
    renderWithShell(<NoticeLayer />);
    act(() => {
      show({ title: 'Saved', message: 'All good', color: 'green' });
    });
    expect(shownTitles()).toEqual(['SavedAll good']);
    act(() => vi.advanceTimersByTime(NOTICE_DURATION_MS - 1));
    expect(shownTitles()).toHaveLength(1);
    act(() => vi.advanceTimersByTime(1));
    expect(shownTitles()).toHaveLength(0);
  });

  it('still shows the notice when the layer cannot be raised into the top layer', () => {
    renderWithShell(<NoticeLayer />);
    act(() => {
      show({ title: 'Offline', color: 'red' });
    });
    expect(console.warn).toHaveBeenCalledWith('Failed to show notifications popover:', expect.anything());
    expect(shownTitles()).toEqual(['Offline']);
  });
});
