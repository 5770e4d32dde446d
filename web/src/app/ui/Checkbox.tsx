import { Loader, UnstyledButton } from '@mantine/core';
import type { ReactNode } from 'react';
import { pressableProps } from './pressable';
import classes from './Checkbox.module.css';

export type CheckboxSize = 'sm' | 'md' | 'lg';

/** Box side lengths per size. */
export const CHECKBOX_SIZES: Record<CheckboxSize, number> = { sm: 20, md: 24, lg: 28 };

export interface CheckboxProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  label?: ReactNode;
  size?: CheckboxSize;
  disabled?: boolean;
  loading?: boolean;
  id?: string;
  'aria-label'?: string;
}

/**
 * A check box that toggles on click, Enter and Space, tells assistive technology its role and
 * state, and is inert while disabled or loading (a spinner shows while loading).
 */
export function Checkbox({ checked, onChange, label, size = 'md', disabled = false, loading = false, id, ...aria }: CheckboxProps) {
  const inert = disabled || loading;
  const side = CHECKBOX_SIZES[size];
  return (
    <UnstyledButton
      id={id}
      role="checkbox"
      aria-checked={checked}
      aria-label={aria['aria-label']}
      className={`${classes.root} ${inert ? classes.inert : ''}`}
      {...pressableProps<HTMLButtonElement>(inert, () => onChange(!checked))}
    >
      <span className={classes.box} data-checked={checked || undefined} style={{ width: side, height: side }}>
        {loading ? (
          <Loader size={side * 0.6} color="currentColor" />
        ) : (
          checked && (
            <svg viewBox="0 0 16 16" width={side * 0.65} height={side * 0.65} aria-hidden="true">
              <path d="M3 8.5l3.2 3.2L13 5" fill="none" stroke="currentColor" strokeWidth="2.2" strokeLinecap="round" strokeLinejoin="round" />
            </svg>
          )
        )}
      </span>
      {label && <span className={classes.label}>{label}</span>}
    </UnstyledButton>
  );
}
