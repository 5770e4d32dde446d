import { render, screen } from '@testing-library/react';
import { App } from './App';

test('renders the start page', () => {
  render(<App />);
  expect(screen.getByText('Zorvane')).toBeInTheDocument();
});
