import { useTranslation } from 'react-i18next';
import { useAppStore } from '../../data/stores/appStore';
import classes from './GlobalLoader.module.css';

/** The full-window loader shown while `globalLoading`: while signing in, or while songs load. */
export function GlobalLoader() {
  const { t } = useTranslation();
  const globalLoading = useAppStore((state) => state.globalLoading);
  const authLoading = useAppStore((state) => state.authLoading);
  if (!globalLoading) return null;
  return (
    <div className={classes.overlay} role="progressbar" aria-busy="true" data-global-loader>
      <div className={classes.column}>
        <img className={classes.logo} src="/loading.png" alt="" width={200} height={200} />
        <div className={classes.text}>{authLoading ? t('user.checkingAuth') : t('song.loading')}</div>
      </div>
    </div>
  );
}
