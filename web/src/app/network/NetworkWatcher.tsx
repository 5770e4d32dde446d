import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useAppStore } from '../../data/stores/appStore';
import { show } from '../notices/noticeStore';
import { watchNetworkStatus } from './networkWatcher';

/** Keeps `networkOnline` in the app store and announces changes as notices. */
export function NetworkWatcher() {
  const { t } = useTranslation();
  const setNetworkOnline = useAppStore((state) => state.setNetworkOnline);

  useEffect(
    () =>
      watchNetworkStatus({
        setOnline: setNetworkOnline,
        announce: (online) =>
          show(
            online
              ? { title: t('network.online'), message: t('network.onlineMessage'), color: 'green' }
              : { title: t('network.offline'), message: t('network.offlineMessage'), color: 'red' },
          ),
      }),
    [setNetworkOnline, t],
  );
  return null;
}
