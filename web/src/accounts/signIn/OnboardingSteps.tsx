import { Group, Image, Progress, Stack, Text, Title, UnstyledButton } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '../../app/ui/Button';
import classes from './SignInDialog.module.css';

const STEPS = ['first', 'second', 'third'] as const;

interface OnboardingStepsProps {
  /** Called when the last step's forward button is pressed. */
  onFinish: () => void;
  /** Beside the sign-in flow the last step offers no forward button. */
  finishButton?: boolean;
}

/** Three introductory steps with a progress bar, step dots and previous/next buttons. */
export function OnboardingSteps({ onFinish, finishButton = true }: OnboardingStepsProps) {
  const { t } = useTranslation();
  const [index, setIndex] = useState(0);
  const step = STEPS[index];
  const last = index === STEPS.length - 1;

  return (
    <Stack gap="md" className={classes.onboarding} data-onboarding-step={step}>
      <Progress value={((index + 1) / STEPS.length) * 100} size="sm" aria-label="Onboarding progress" />
      <Image src="/logo.png" alt={t('onboarding.first.imageAlt')} h={160} w="auto" fit="contain" mx="auto" />
      <Title order={2} ta="center">
        {t(`onboarding.${step}.title`)}
      </Title>
      <Text ta="center" className={classes.description}>
        {t(`onboarding.${step}.description`)}
      </Text>
      <Group justify="center" gap={8}>
        {STEPS.map((id, dot) => (
          <UnstyledButton
            key={id}
            className={classes.dot}
            data-active={dot === index || undefined}
            aria-label={`${dot + 1} / ${STEPS.length}`}
            onClick={() => setIndex(dot)}
          />
        ))}
      </Group>
      <Group justify="space-between">
        {index > 0 ? (
          <Button variant="subtle" onClick={() => setIndex(index - 1)}>
            {t('onboarding.previous')}
          </Button>
        ) : (
          <span />
        )}
        {!last && <Button onClick={() => setIndex(index + 1)}>{t('onboarding.next')}</Button>}
        {last && finishButton && <Button onClick={onFinish}>{t('onboarding.getStarted')}</Button>}
        {last && !finishButton && <span className={classes.placeholder} aria-hidden="true" />}
      </Group>
    </Stack>
  );
}
