import { ActionIcon, Button as MantineButton, Loader } from '@mantine/core';
import type { ButtonHTMLAttributes, CSSProperties, KeyboardEvent, MouseEvent, ReactNode } from 'react';
import { pressableProps } from './pressable';
import classes from './Button.module.css';

export type ButtonSize = 'xs' | 'sm' | 'md' | 'lg' | 'xl';
export type ButtonVariant = 'filled' | 'subtle' | 'outline' | 'light' | 'default';
export type ButtonColor =
  | 'primary' | 'blue' | 'teal' | 'gray' | 'red' | 'green' | 'yellow' | 'violet' | 'pink' | 'orange' | 'white';

/** Heights of text buttons. */
export const BUTTON_HEIGHTS: Record<ButtonSize, number> = { xs: 28, sm: 32, md: 40, lg: 48, xl: 56 };
/** Side lengths of square icon buttons. */
export const ICON_BUTTON_SIZES: Record<ButtonSize, number> = { xs: 24, sm: 28, md: 32, lg: 40, xl: 48 };

type NativeButtonProps = Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'color' | 'onClick' | 'onKeyDown'>;

interface CommonProps extends NativeButtonProps {
  size?: ButtonSize;
  variant?: ButtonVariant;
  disabled?: boolean;
  loading?: boolean;
  onClick?: (event: MouseEvent<HTMLButtonElement>) => void;
  onKeyDown?: (event: KeyboardEvent<HTMLButtonElement>) => void;
  style?: CSSProperties;
}

export interface ButtonProps extends CommonProps {
  color?: ButtonColor;
  leftSection?: ReactNode;
  rightSection?: ReactNode;
  fullWidth?: boolean;
  children?: ReactNode;
}

/**
 * A text button. While disabled or loading it is drawn at half opacity, skipped by Tab and
 * ignores presses; loading replaces the left icon by a spinner; a long label ends in an ellipsis.
 */
export function Button({
  size = 'md',
  variant = 'filled',
  color = 'primary',
  disabled = false,
  loading = false,
  leftSection,
  rightSection,
  fullWidth,
  onClick,
  onKeyDown,
  className,
  style,
  children,
  ...rest
}: ButtonProps) {
  const inert = disabled || loading;
  return (
    <MantineButton
      {...rest}
      {...pressableProps(inert, onClick, onKeyDown)}
      size={size}
      variant={variant}
      color={color}
      fullWidth={fullWidth}
      className={`${classes.button} ${inert ? classes.inert : ''} ${className ?? ''}`}
      style={{ height: BUTTON_HEIGHTS[size], ...style }}
      data-loading={loading || undefined}
      leftSection={loading ? <Loader size={14} color="currentColor" /> : leftSection}
      rightSection={rightSection}
      classNames={{ label: classes.label }}
    >
      {children}
    </MantineButton>
  );
}

export interface IconButtonProps extends CommonProps {
  color?: ButtonColor | 'black';
  /** Accessible name of a button that shows only an icon. */
  'aria-label': string;
  /** Shows an 8 px alert dot at the top right corner; a colour name paints it (red by default). */
  badge?: boolean | string;
  children: ReactNode;
}

/** A square icon button with the same inert rules as the text button and an optional alert dot. */
export function IconButton({
  size = 'md',
  variant = 'filled',
  color = 'primary',
  disabled = false,
  loading = false,
  badge,
  onClick,
  onKeyDown,
  className,
  style,
  children,
  ...rest
}: IconButtonProps) {
  const inert = disabled || loading;
  const side = ICON_BUTTON_SIZES[size];
  const badgeColor = typeof badge === 'string' ? badge : 'red';
  return (
    <ActionIcon
      {...rest}
      {...pressableProps(inert, onClick, onKeyDown)}
      size={side}
      variant={variant}
      color={color === 'black' ? 'dark' : color}
      className={`${classes.button} ${inert ? classes.inert : ''} ${className ?? ''}`}
      style={{ overflow: 'visible', ...style }}
    >
      {loading ? <Loader size={Math.round(side * 0.5)} color="currentColor" /> : children}
      {badge && <span className={classes.badge} style={{ background: `var(--mantine-color-${badgeColor}-6)` }} />}
    </ActionIcon>
  );
}
