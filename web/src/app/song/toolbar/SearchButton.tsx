import { Button as MantineButton, Tooltip } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { useAppStore } from '../../../data/stores/appStore';
import { useScreenClasses } from '../../frame/screenClasses';
import { IconButton } from '../../ui/Button';
import { SearchIcon } from '../../ui/icons';

/** Up to this window width an open sidebar leaves room only for the search icon. */
const NARROW_WITH_SIDEBAR_PX = 950;

/** Opens the search dialog. Only an icon on small screens or beside an open sidebar on narrow windows. */
export function SearchButton() {
  const { t } = useTranslation();
  const { isSmallScreen } = useScreenClasses();
  const sidebarOpen = useAppStore((state) => state.sidebarOpen);
  const iconOnly = isSmallScreen || (sidebarOpen && window.innerWidth <= NARROW_WITH_SIDEBAR_PX);
  const open = () => useAppStore.getState().setSearchModalOpen(true);
  return (
    <Tooltip label={t('search.button')}>
      {iconOnly ? (
        <IconButton aria-label={t('search.button')} size="lg" variant="default" onClick={open}>
          <SearchIcon />
        </IconButton>
      ) : (
        <MantineButton variant="default" h={40} leftSection={<SearchIcon />} onClick={open}>
          {t('search.button')}
        </MantineButton>
      )}
    </Tooltip>
  );
}
