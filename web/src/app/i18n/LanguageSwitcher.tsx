import { Group, Image } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { useAppColorScheme } from '../theme/useAppColorScheme';
import { IconButton } from '../ui/Button';
import { toInterfaceLanguage, type Language } from './language';
import { useChangeLanguage } from './useChangeLanguage';

const FLAGS: Array<{ language: Language; image: string; name: string }> = [
  { language: 'en', image: '/us.png', name: 'English' },
  { language: 'cs', image: '/cz.png', name: 'Čeština' },
];

/** Two flag buttons that switch the interface language; the current one is filled blue. */
export function LanguageSwitcher() {
  const { i18n } = useTranslation();
  const { colorScheme } = useAppColorScheme();
  const changeLanguage = useChangeLanguage('LanguageSwitcher');
  const current = toInterfaceLanguage(i18n.resolvedLanguage ?? i18n.language);

  return (
    <Group gap={5} data-language-switcher>
      {FLAGS.map(({ language, image, name }) => {
        const active = language === current;
        return (
          <IconButton
            key={language}
            aria-label={name}
            title={name}
            aria-pressed={active}
            size="lg"
            variant={active ? 'filled' : 'subtle'}
            color={active ? 'blue' : 'gray'}
            style={active ? { background: colorScheme === 'dark' ? 'var(--mantine-color-blue-9)' : 'var(--mantine-color-blue-6)' } : undefined}
            onClick={() => void changeLanguage(language)}
          >
            <Image src={image} alt={name} w={24} h={16} radius={2} />
          </IconButton>
        );
      })}
    </Group>
  );
}
