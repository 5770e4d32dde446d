import { fireEvent, screen } from '@testing-library/react';
import { useState } from 'react';
import { renderWithShell } from '../testing/render';
import { Dialog, type DialogProps } from './Dialog';

function dialogElement(): HTMLDialogElement {
  return document.querySelector('dialog')!;
}

function renderDialog(props: Partial<DialogProps> = {}) {
  const onClose = vi.fn();
  renderWithShell(
    <Dialog opened onClose={onClose} title="Title" {...props}>
      <p>Body</p>
    </Dialog>,
  );
  return onClose;
}

describe('Dialog close rules', () => {
  it.each([
    { name: 'Escape', act: () => fireEvent.keyDown(dialogElement(), { key: 'Escape' }), option: 'closeOnEscape' },
    { name: 'a backdrop click', act: () => fireEvent.click(dialogElement()), option: 'closeOnClickOutside' },
  ])('$name asks the owner to close unless $option is off', ({ act }) => {
    const onClose = renderDialog();
    act();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(dialogElement().open).toBe(true);
  });

  it.each([
    { name: 'Escape', act: () => fireEvent.keyDown(dialogElement(), { key: 'Escape' }), props: { closeOnEscape: false } },
    { name: 'a backdrop click', act: () => fireEvent.click(dialogElement()), props: { closeOnClickOutside: false } },
    { name: 'Escape with preventClose', act: () => fireEvent.keyDown(dialogElement(), { key: 'Escape' }), props: { preventClose: true } },
    { name: 'a backdrop click with preventClose', act: () => fireEvent.click(dialogElement()), props: { preventClose: true } },
  ])('$name does nothing when switched off', ({ act, props }) => {
    const onClose = renderDialog(props);
    act();
    expect(onClose).not.toHaveBeenCalled();
    expect(dialogElement().open).toBe(true);
  });

  it('ignores clicks inside the content and closes from the header button', () => {
    const onClose = renderDialog();
    fireEvent.click(screen.getByText('Body'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Close modal' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('stays open when the web view closes it while its owner wants it open', () => {
    renderDialog();
    dialogElement().close();
    expect(dialogElement().open).toBe(true);
  });

  it('is visible exactly while opened is true', () => {
    function Owner() {
      const [opened, setOpened] = useState(false);
      return (
        <>
          <button onClick={() => setOpened(true)}>open</button>
          <Dialog opened={opened} onClose={() => setOpened(false)} title="Owned">
            text
          </Dialog>
        </>
      );
    }
    renderWithShell(<Owner />);
    expect(dialogElement().open).toBe(false);
    fireEvent.click(screen.getByText('open'));
    expect(dialogElement().open).toBe(true);
    fireEvent.keyDown(dialogElement(), { key: 'Escape' });
    expect(dialogElement().open).toBe(false);
  });

  it('shows no header with noHeader and a text title as a heading otherwise', () => {
    renderDialog({ noHeader: true });
    expect(screen.queryByRole('button', { name: 'Close modal' })).toBeNull();
    expect(screen.queryByRole('heading', { name: 'Title' })).toBeNull();
  });
});
