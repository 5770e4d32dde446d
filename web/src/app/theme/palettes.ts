import type { MantineColorsTuple } from '@mantine/core';

/** The interface's own colour palettes, lightest shade first (11 shades each). */
export const palettes = {
  primary: [
    '#CCE1E7', '#B2D1E7', '#76A5C2', '#6695B2', '#295B6F', '#264653',
    '#1F3A45', '#1A323B', '#102223', '#06140D', '#030A06',
  ],
  shadow: [
    '#e3e6e8', '#cfd4d8', '#b7bec4', '#8E969C', '#4d555b', '#323a40',
    '#292e33', '#212529', '#1c2023', '#15181b', '#0e1012',
  ],
  alternative: [
    '#fdf1e7', '#fbe3cf', '#f8ceab', '#f7c79f', '#f5b987', '#f4a261',
    '#f39a55', '#f29349', '#f18c3d', '#ed700d', '#eb6200',
  ],
} satisfies Record<string, MantineColorsTuple>;
