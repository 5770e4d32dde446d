import { Stack, Title } from '@mantine/core';
import { useState, type ErrorInfo } from 'react';
import { useTranslation } from 'react-i18next';
import { useScreenClasses } from '../../app/frame/screenClasses';
import { LanguageSwitcher } from '../../app/i18n/LanguageSwitcher';
import { Dialog } from '../../app/ui/Dialog';
import { ErrorBoundary } from '../../app/ui/ErrorBoundary';
import { isHostPresent } from '../../platform/hostBridge';
import { DesktopLoginPanel } from '../desktop/DesktopLoginPanel';
import { MultistepAuthFlow } from './MultistepAuthFlow';
import { OnboardingSteps } from './OnboardingSteps';
import { useAuthOperations } from './useAuthOperations';
import classes from './SignInDialog.module.css';

const logAs = (label: string) => (error: Error, errorInfo: ErrorInfo) => console.error(label, error, errorInfo);

/** What a visitor who is not signed in uses: the browser flow, or the desktop hand-off in the host. */
function SignInFlow({ fullWidth }: { fullWidth: boolean }) {
  const { t } = useTranslation();
  const operations = useAuthOperations();
  // Success needs nothing more here: the sign-in gate closes the dialog once a user is known.
  const onSuccess = () => {};
  if (isHostPresent()) {
    return (
      <Stack gap="md" w="100%" data-desktop-login>
        <Title order={2}>{t('auth.desktopAppLogin')}</Title>
        <DesktopLoginPanel onSuccess={onSuccess} />
      </Stack>
    );
  }
  return <MultistepAuthFlow operations={operations} onSuccess={onSuccess} fullWidth={fullWidth} />;
}

/**
 * The onboarding and sign-in dialog the sign-in gate shows. It cannot be dismissed; on small
 * screens the onboarding comes first and the sign-in flow after it, elsewhere side by side.
 */
export function SignInDialog() {
  const { isSmallScreen } = useScreenClasses();
  const [onboardingDone, setOnboardingDone] = useState(false);

  const onboarding = (finishButton: boolean) => (
    <ErrorBoundary onError={logAs('OnboardingSteps Error:')} resetOnPropsChange resetKeys={[finishButton]}>
      <OnboardingSteps onFinish={() => setOnboardingDone(true)} finishButton={finishButton} />
    </ErrorBoundary>
  );
  const flow = (fullWidth: boolean) => (
    <ErrorBoundary onError={logAs('MultistepAuthFlow Error:')} resetOnPropsChange resetKeys={[fullWidth]}>
      <SignInFlow fullWidth={fullWidth} />
    </ErrorBoundary>
  );

  return (
    <Dialog
      id="sign-in-dialog"
      opened
      onClose={() => {}}
      preventClose
      noHeader
      size={isSmallScreen ? 'md' : 'xl'}
      closeOnClickOutside={false}
      closeOnEscape={false}
      styles={{ body: { padding: 0, position: 'relative' } }}
    >
      <div className={classes.switcher}>
        <LanguageSwitcher />
      </div>
      {isSmallScreen ? (
        <div className={classes.single}>{onboardingDone ? flow(true) : onboarding(true)}</div>
      ) : (
        <div className={classes.layout}>
          <div className={classes.onboardingPane}>{onboarding(false)}</div>
          <div className={classes.flowPane}>{flow(false)}</div>
        </div>
      )}
    </Dialog>
  );
}
