import { MantineProvider } from '@mantine/core';
import { render } from '@testing-library/react';
import i18n from 'i18next';
import type { ReactElement } from 'react';
import { I18nextProvider, initReactI18next } from 'react-i18next';
import english from '../../../public/locales/en/translation.json';
import { theme } from '../theme/theme';
import { installLayoutStubs, installNativeDialog } from './browserStubs';

const testI18n = i18n.createInstance();
void testI18n.use(initReactI18next).init({
  lng: 'en',
  fallbackLng: 'en',
  resources: { en: { translation: english } },
  interpolation: { escapeValue: false },
  react: { useSuspense: false },
});

/** The English translations the components see in tests. */
export const t = testI18n.t.bind(testI18n);

/** Renders inside the theme and the English translations, with modal dialogs available. */
export function renderWithShell(ui: ReactElement) {
  installNativeDialog();
  installLayoutStubs();
  return render(
    <MantineProvider theme={theme}>
      <I18nextProvider i18n={testI18n}>{ui}</I18nextProvider>
    </MantineProvider>,
  );
}
