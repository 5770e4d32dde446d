import { useComputedColorScheme, useMantineColorScheme } from '@mantine/core';
import type { ColorScheme } from './colorScheme';

/**
 * The colour scheme in force and the operations that change it. Every change is stored under
 * the colour-scheme key and set on the root element at once, so every open view restyles.
 */
export function useAppColorScheme(): {
  colorScheme: ColorScheme;
  setColorScheme: (scheme: ColorScheme) => void;
  toggleColorScheme: () => void;
} {
  const { setColorScheme } = useMantineColorScheme();
  const colorScheme = useComputedColorScheme('light', { getInitialValueInEffect: false });
  return {
    colorScheme,
    setColorScheme,
    toggleColorScheme: () => setColorScheme(colorScheme === 'dark' ? 'light' : 'dark'),
  };
}
