import { Button, Card, createTheme, Select, type CSSVariablesResolver } from '@mantine/core';
import { palettes } from './palettes';

/** Colours whose filled buttons use shade 8 (hover 9) with shade-0 text. */
const DEEP_FILLED_COLORS = new Set(['blue', 'red', 'green']);

/** The system font stack of every text outside the song sheet. */
export const FONT_STACK =
  '-apple-system,BlinkMacSystemFont,Segoe UI,Roboto,Helvetica Neue,Arial,sans-serif,Apple Color Emoji,Segoe UI Emoji,Segoe UI Symbol,Noto Color emoji';

/** The monospace typeface of song sheets, preloaded by the start page. */
export const SHEET_FONT = 'Inconsolata, monospace';

/** The Mantine theme: palettes, font sizes, font stack and component defaults. */
export const theme = createTheme({
  primaryColor: 'primary',
  colors: palettes,
  fontFamily: FONT_STACK,
  fontFamilyMonospace: SHEET_FONT,
  fontSizes: { xs: '12px', sm: '14px', md: '16px', lg: '18px', xl: '20px' },
  components: {
    Button: Button.extend({
      defaultProps: { size: 'md', color: 'primary', fw: 300 },
      vars: (mantineTheme, props) => {
        if ((props.variant ?? 'filled') !== 'filled') return { root: {} };
        const color = props.color ?? 'primary';
        if (color === 'primary') {
          return {
            root: {
              '--button-bg': mantineTheme.colors.primary[4],
              '--button-hover': mantineTheme.colors.primary[5],
              '--button-color': mantineTheme.colors.primary[0],
              '--button-hover-color': mantineTheme.white,
            },
          };
        }
        if (DEEP_FILLED_COLORS.has(color)) {
          const shades = mantineTheme.colors[color];
          return {
            root: {
              '--button-bg': shades[8],
              '--button-hover': shades[9],
              '--button-color': shades[0],
              '--button-hover-color': mantineTheme.white,
            },
          };
        }
        return { root: {} };
      },
    }),
    Card: Card.extend({ defaultProps: { shadow: 'sm', radius: 'md' } }),
    Select: Select.extend({ defaultProps: { comboboxProps: { offset: 0 } } }),
  },
});

/** Style variables of outline primary buttons, per colour scheme. */
export const cssVariablesResolver: CSSVariablesResolver = (mantineTheme) => ({
  variables: {},
  light: {
    '--button-outline-color': mantineTheme.colors.primary[5],
    '--button-outline-hover-color': mantineTheme.colors.primary[7],
    '--button-outline-hover-bg': mantineTheme.colors.primary[0],
    '--button-outline-border': mantineTheme.colors.primary[5],
  },
  dark: {
    '--button-outline-color': mantineTheme.colors.primary[1],
    '--button-outline-hover-color': mantineTheme.colors.primary[0],
    '--button-outline-hover-bg': mantineTheme.colors.shadow[6],
    '--button-outline-border': mantineTheme.colors.primary[2],
  },
});
