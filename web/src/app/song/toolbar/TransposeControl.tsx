import { Button as MantineButton, Group, Menu, Tooltip } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Button } from '../../ui/Button';
import { formatSignedOffset } from '../viewer/transposition';
import type { Transposition } from '../viewer/useTransposition';

const MENU_WIDTH = 200;

/** The transposition button (the signed offset) with its menu of "-1", "+1" and "Set as default". */
export function TransposeControl({ transposition }: { transposition: Transposition }) {
  const { t } = useTranslation();
  const { value, canSetDefault, change, setAsDefault } = transposition;
  return (
    <Menu width={MENU_WIDTH} position="bottom" closeOnItemClick={false} shadow="md">
      <Menu.Target>
        <Tooltip label={t('song.transpose')}>
          <MantineButton variant="default" w={45} h={40} px={0} aria-label={t('song.transpose')} data-transpose-value={value}>
            {formatSignedOffset(value)}
          </MantineButton>
        </Tooltip>
      </Menu.Target>
      <Menu.Dropdown>
        <Group gap={6} grow wrap="nowrap">
          <Button variant="default" onClick={() => change(-1)}>
            -1
          </Button>
          <Button variant="default" onClick={() => change(1)}>
            +1
          </Button>
        </Group>
        {canSetDefault && value !== 0 && (
          <MantineButton color="alternative" fullWidth mt={6} onClick={setAsDefault}>
            {t('song.setTransposeDefault')}
          </MantineButton>
        )}
      </Menu.Dropdown>
    </Menu>
  );
}
