import { Group, Slider, Text } from '@mantine/core';
import type { PointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../ui/Button';
import { PauseIcon, PlayIcon } from '../ui/icons';
import {
  formatDuration,
  MAX_SONG_DURATION_S,
  MIN_SONG_DURATION_S,
  SONG_DURATION_STEP_S,
} from './scrollDuration';
import classes from './ScrollingControls.module.css';

export interface ScrollingControlsProps {
  /** Shown (faded in) only while true. */
  visible: boolean;
  scrolling: boolean;
  /** Seconds. */
  duration: number;
  onToggle: () => void;
  onDurationChange: (seconds: number) => void;
  onPointerEnter?: (event: PointerEvent) => void;
  onPointerLeave?: (event: PointerEvent) => void;
}

/** The panel near the bottom: play/pause, the song's duration and its slider. */
export function ScrollingControls({
  visible,
  scrolling,
  duration,
  onToggle,
  onDurationChange,
  onPointerEnter,
  onPointerLeave,
}: ScrollingControlsProps) {
  const { t } = useTranslation();
  return (
    <div
      className={`scrolling-controls ${classes.panel}`}
      data-visible={visible || undefined}
      aria-hidden={!visible}
      onPointerEnter={onPointerEnter}
      onPointerLeave={onPointerLeave}
    >
      <Group gap="sm" wrap="nowrap">
        <IconButton
          aria-label={t('controls.anotherKeyboardShortcuts.automaticScrolling')}
          variant="light"
          size="lg"
          tabIndex={visible ? undefined : -1}
          onClick={onToggle}
          data-scrolling={scrolling || undefined}
        >
          {scrolling ? <PauseIcon /> : <PlayIcon />}
        </IconButton>
        <Text size="sm" fw={600} className={classes.time} data-scroll-duration>
          {formatDuration(duration)}
        </Text>
        <Slider
          className={classes.slider}
          min={MIN_SONG_DURATION_S}
          max={MAX_SONG_DURATION_S}
          step={SONG_DURATION_STEP_S}
          value={duration}
          label={formatDuration}
          onChange={onDurationChange}
          aria-label={formatDuration(duration)}
        />
      </Group>
    </div>
  );
}
