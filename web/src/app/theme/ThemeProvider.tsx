import { MantineProvider } from '@mantine/core';
import type { ReactNode } from 'react';
import { colorSchemeManager } from './colorScheme';
import { cssVariablesResolver, theme } from './theme';

const manager = colorSchemeManager();

/** The theme and the colour scheme kept under `color-scheme-value` (light by default). */
export function ThemeProvider({ children }: { children: ReactNode }) {
  return (
    <MantineProvider theme={theme} defaultColorScheme="light" colorSchemeManager={manager} cssVariablesResolver={cssVariablesResolver}>
      {children}
    </MantineProvider>
  );
}
